/*
 * Computes how many pixels one canvas unit covers, either as a fixed factor or by comparing the
 * screen with a reference resolution. Canvas calls it when it sizes a root, and unusable inputs
 * fall back to a scale of 1.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

ENGINE_ENUM_NAMES(engine::CanvasScaler::ScaleMode,
                  {engine::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {engine::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
ENGINE_ENUM_NAMES(engine::CanvasScaler::ScreenMatchMode,
                  {engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {engine::CanvasScaler::ScreenMatchMode::Expand, "Expand"},
                  {engine::CanvasScaler::ScreenMatchMode::Shrink, "Shrink"});

namespace engine {

ENGINE_REGISTER_TYPE(CanvasScaler, "CanvasScaler") {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    // Keeps the divisions and logarithms below away from zero and negative sizes.
    if (screenSize.x <= 0.f || screenSize.y <= 0.f || referenceResolution.x <= 0.f ||
        referenceResolution.y <= 0.f)
        return 1.f;
    const float w = screenSize.x / referenceResolution.x;
    const float h = screenSize.y / referenceResolution.y;
    // For a 2160x1920 screen and a 1080x1920 reference, w is 2 and h is 1. Expand gives 1, Shrink
    // gives 2, and an even match gives about 1.41, the geometric mean.
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(w, h);
    case ScreenMatchMode::Shrink:
        return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending in log space makes a screen twice as wide and half as tall come out at scale 1.
    const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // A blend of 0 returns w and a blend of 1 returns h, apart from rounding.
    return std::exp2(std::log2(w) * (1.f - t) + std::log2(h) * t);
}

} // namespace engine
