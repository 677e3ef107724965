#pragma once

#include <cstdint>
#include <string>

namespace floatfall {

/// What the command line asked for.
struct RunOptions {
    bool headless = false;
    int frames = 0;
    std::uint32_t seed = 20240601u;
    /// Start in the demo scene instead of the content's home scene.
    bool demo = false;
    /// Start in the match scene instead of the home screen.
    bool match = false;
    /// Seconds of game time per frame in headless runs.
    float frameSeconds = 1.f / 60.f;
    /// Headless: the autopilot plays `matches` whole matches.
    bool autoplay = false;
    int matches = 1;
    /// With autoplay: the level of the first round (0: the stored one), written to the store before it.
    int startLevel = 0;
    /// With autoplay: a file that gets one JSON object per match, one a line (empty: none).
    std::string reportJson;
    /// A folder that gets a replay of every match (empty: none are recorded).
    std::string record;
    /// Keep only this many replays in `record`, the newest (0: all).
    int recordKeep = 0;
    /// Autoplay in a window: the frames take the time they really take, times `speed`.
    bool windowed = false;
    float speed = 1.f;
};

} // namespace floatfall
