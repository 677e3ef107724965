/*
 * Turns the screen's aspect ratio into the blend value of the CanvasScaler on the same object.
 * Start applies it once, so a later change of resolution is not followed; Matching holds the
 * arithmetic and changes nothing.
 */
#include "framework/utilities/ReScaleCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

namespace tarvix::common {

ENGINE_REGISTER_TYPE(ReScaleCanvas, "ReScaleCanvas") {
    type.Field("w", &ReScaleCanvas::w)
        .Field("h", &ReScaleCanvas::h)
        .Field("ratioMin", &ReScaleCanvas::ratioMin)
        .Field("ratioMax", &ReScaleCanvas::ratioMax);
}

float ReScaleCanvas::Matching(int width, int height) const {
    // A screen without height has no ratio and falls back to matching the width.
    if (height <= 0) return 0.f;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // Equal bounds make a step at that ratio instead of a division by zero.
    if (ratioMax <= ratioMin) return ratio >= ratioMax ? 1.f : 0.f;
    // With the default bounds, 1080 × 1920 has ratio 0.5625 and gives 0.1125 / 0.3 = 0.375.
    return std::clamp((ratio - ratioMin) / (ratioMax - ratioMin), 0.f, 1.f);
}

void ReScaleCanvas::Start() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) {
        engine::Log::Error("{}: ReScaleCanvas needs a CanvasScaler on its object", name());
        return;
    }
    scaler->matchWidthOrHeight = Matching(engine::Screen::width(), engine::Screen::height());
}

} // namespace tarvix::common
