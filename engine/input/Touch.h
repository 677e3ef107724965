#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during one frame. Positions are pixels with the origin at the bottom
/// left of the drawing surface and y up.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};
    /// Where the finger went down.
    Vector2 rawPosition{0.f};
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition{0.f};
    /// Seconds since the previous frame (unscaled).
    float deltaTime = 0.f;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
