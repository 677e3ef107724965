#pragma once

#include "app/RunOptions.h"

#include "engine/render/RenderScale.h"

#include <cstdint>
#include <optional>
#include <string>

namespace floatfall {

/// What a windowed run was asked for.
struct WindowedOptions {
    /// Frames to run, then exit; 0 runs until the window closes (a screenshot run makes at least one).
    int frames = 0;
    std::uint32_t seed = 20240601u;
    /// Write the last frame to this PNG file.
    std::string screenshot;
    /// Start in the render demo scene instead of the game's first scene.
    bool demo = false;
    /// Start in the match scene instead of the home screen.
    bool match = false;
    /// Start in the demo scene with this advertisement or frame shown over it (ScreenPreview).
    std::string preview;
    /// Size of the window in screen points.
    int width = 540;
    int height = 960;
    /// Seconds of game time per frame in screenshot runs, which do not follow the wall clock so
    /// that the same frames give the same picture.
    float frameSeconds = 1.f / 60.f;
    /// The 3D scene's scale; without one, the settings file's (automatic when it names none).
    std::optional<engine::RenderScaleSetting> renderScale;
    /// The autopilot plays these matches in the window (`autoplay.autoplay` set).
    RunOptions autoplay;
    /// Play this recorded match back, `speed` times as fast as it was played.
    std::string replay;
    float speed = 1.f;
    /// Where the replays of the window's matches go (the newest `keepReplays` are kept); empty
    /// records none.
    std::string replays;
    int keepReplays = 20;
};

/// Opens the game window and runs the frame loop; returns the exit code (1 when the window, its
/// GL context or the screenshot fails).
int RunWindowed(const WindowedOptions& options);

} // namespace floatfall
