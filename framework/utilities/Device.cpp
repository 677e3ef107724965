/*
 * Classifies the screen from its pixel size and density, and keeps the first answer in a
 * function-local static for the rest of the run.
 */
#include "framework/utilities/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvix::common {

bool Device::LooksLikeTablet(int width, int height, float dpi) {
    const float shortSide = static_cast<float>(std::min(width, height));
    const float longSide = static_cast<float>(std::max(width, height));
    // Past this check longSide is positive too, so the ratio below cannot divide by zero.
    if (shortSide <= 0.f) return false;
    // For example, 1536 × 2048 at 264 dpi has a diagonal of 2560 / 264 ≈ 9.7 inches: a tablet.
    if (dpi > 0.f) return std::hypot(shortSide, longSide) / dpi >= 6.5f;
    return shortSide / longSide >= 0.6f;
}

bool Device::IsTablet() {
    static std::optional<bool> tablet;
    if (!tablet) {
        tablet = LooksLikeTablet(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
        engine::Log::Info("Device Detected: IsTablet ? {}", *tablet ? "True" : "False");
    }
    return *tablet;
}

} // namespace tarvix::common
