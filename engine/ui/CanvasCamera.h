#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Keeps the camera on its object framed on the screen canvas: orthographic, looking along +z at
/// the pixels of engine::Screen (whose world space a screen canvas uses), so that a 3D model placed
/// under a widget is drawn where the widget is. Pair it with a camera drawn over the user interface
/// that sees only the model's layer. Content: {"$type": "CanvasCamera", "distance": 1000}.
class CanvasCamera final : public Behaviour {
public:
    /// World units (pixels) between the camera and the canvas plane; the view reaches as far again
    /// behind the plane.
    float distance = 1000.f;

    void LateUpdate() override;
};

} // namespace engine
