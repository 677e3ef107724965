#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// How a root canvas turns screen pixels into canvas units.
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        MatchWidthOrHeight, // blend between fitting the width (0) and the height (1)
        Expand,             // the whole reference area stays visible
        Shrink              // the reference area covers the whole screen
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// ConstantPixelSize: canvas units per pixel.
    float scaleFactor = 1.f;
    /// ScaleWithScreenSize: the layout's design size.
    Vector2 referenceResolution{1080.f, 1920.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, in between a logarithmic blend of the two.
    float matchWidthOrHeight = 0.f;

    /// Pixels per canvas unit on a screen of `screenSize` pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;
};

} // namespace engine
