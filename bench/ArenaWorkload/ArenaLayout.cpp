/*
 * Converts ring angles to positions and matching turns; at 90 degrees the point is (0, y,
 * -radius), give or take rounding.
 */
#include "bench/ArenaWorkload/ArenaLayout.h"

#include <cmath>

namespace arena {

engine::Vector3 RingPoint(float radius, float degrees, float y) {
    const float t = glm::radians(degrees);
    return {radius * std::cos(t), y, -radius * std::sin(t)};
}

engine::Quaternion RingRotation(float degrees) {
    return engine::AngleAxis(degrees, engine::Vec3::up);
}

} // namespace arena
