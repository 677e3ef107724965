#pragma once

#include "engine/ui/Rect.h"

#include <string>

namespace layouttest {

/// The window shapes the game is played in: the default portrait window, a larger phone, and a
/// wide desktop window.
struct WindowSize {
    int width, height;
};
inline constexpr WindowSize Sizes[] = {{540, 960}, {720, 1280}, {960, 540}};

inline std::string Name(WindowSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

/// "(x, y) wxh" in whole pixels, for failure messages.
inline std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

// Half a pixel either way is the layout's rounding.
inline bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float Slack = 0.5f;
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack && inner.xMax() <= outer.xMax() + Slack &&
           inner.yMax() <= outer.yMax() + Slack;
}

inline bool Apart(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect overlap = a.Intersect(b);
    return overlap.width < 0.5f || overlap.height < 0.5f;
}

} // namespace layouttest
