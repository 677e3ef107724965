/*
 * Merges portrait entries into a JSON picture manifest by reading the whole file, changing it in
 * memory and writing it back, so a rejected file is left untouched.
 */
#include "tools/portraits/PortraitManifest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace portraits {

bool UpdateManifest(const std::string& file, const std::vector<PortraitEntry>& entries, std::string& error) {
    nlohmann::ordered_json manifest;
    if (std::filesystem::exists(file)) {
        std::ifstream in(file);
        // With exceptions off, malformed JSON comes back as a discarded value, which the check
        // below turns into an error.
        manifest = nlohmann::ordered_json::parse(in, nullptr, false);
        if (manifest.is_discarded() || !manifest.is_object() ||
            (manifest.contains("sprites") && !manifest["sprites"].is_object())) {
            error = file + " is not a picture manifest";
            return false;
        }
    } else {
        manifest["generator"] = "tools/pictures (./dev pictures)";
    }
    for (const PortraitEntry& portrait : entries) {
        nlohmann::ordered_json entry;
        entry["width"] = portrait.width;
        entry["height"] = portrait.height;
        entry["border"] = {0, 0, 0, 0};
        entry["placeholder"] = false;
        // The picture generator keeps entries marked so and leaves their pictures alone.
        entry["rendered"] = true;
        entry["description"] = portrait.description;
        // Indexing creates "sprites" when absent and replaces a known entry in place; a sprite
        // listed twice keeps its last entry.
        manifest["sprites"][portrait.sprite] = entry;
    }
    std::ofstream out(file);
    out << manifest.dump(2) << "\n";
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

} // namespace portraits
