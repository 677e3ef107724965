#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace portraits {

/// How a portrait is lit and framed.
struct StudioDesc {
    /// Flat backdrop behind the character: a deep navy that every skin colour, white included, stands out
    /// from.
    engine::Color backdrop{0.15f, 0.21f, 0.35f, 1.f};
    /// Degrees the camera stands round from straight in front, towards the character's left.
    float yawDegrees = 28.f;
    /// Degrees the camera looks down.
    float pitchDegrees = 8.f;
    float fieldOfView = 30.f;
    /// Share of the picture's height the framed part of the character fills.
    float fill = 0.86f;
    /// Frames of the idle pose played before the picture is taken, at `frameSeconds` each.
    int frames = 30;
    float frameSeconds = 1.f / 60.f;
};

/// A small scene for portraits: a camera, a key light and a flat backdrop. Each call to Render puts
/// one skin in it, plays its idle pose for a fixed number of frames and reads the picture back.
class PortraitStudio {
public:
    PortraitStudio(engine::Scene& scene, const StudioDesc& desc);

    /// Copies `skin` into the studio, frames its head and body, renders and returns the last frame
    /// as RGBA rows (top row first) of the window's drawable size; empty when the read fails.
    std::vector<std::uint8_t> Render(const engine::GameObject& skin, int& width, int& height);

private:
    void Frame(const engine::GameObject& character);

    engine::Scene& scene_;
    StudioDesc desc_;
    engine::GameObject* camera_ = nullptr;
};

} // namespace portraits
