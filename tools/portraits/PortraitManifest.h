#pragma once

#include <string>
#include <vector>

namespace portraits {

/// One rendered portrait, as the picture manifest lists it.
struct PortraitEntry {
    std::string sprite; // "sprites/portraits/character_01"
    std::string description;
    int width = 0;
    int height = 0;
};

/// Writes `entries` into `file` (a picture manifest, made when missing), marked rendered and not
/// stand-ins; every other entry and the order of the ones already there are kept. False when the
/// file exists but is not a manifest, or cannot be written.
bool UpdateManifest(const std::string& file, const std::vector<PortraitEntry>& entries, std::string& error);

} // namespace portraits
