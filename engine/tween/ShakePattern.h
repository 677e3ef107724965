#pragma once

#include "engine/core/Math.h"

#include <random>
#include <vector>

namespace engine {

/// The path of a position shake: offsets at evenly spaced moments, joined by straight lines.
/// It starts and ends at zero offset, and every offset stays within `strength` on each axis.
class ShakePattern {
public:
    /// Builds vibrato × duration swings (at least two). Each swing heads away from the last one,
    /// turned by up to `randomnessDegrees`; with `fadeOut` the swings shrink linearly to nothing.
    void Build(std::mt19937& random, float durationSeconds, const Vector3& strength, int vibrato,
               float randomnessDegrees, bool fadeOut);
    /// Offset at progress `t` in [0, 1].
    Vector3 Offset(float t) const;
    int swingCount() const { return static_cast<int>(points_.size()) - 1; }

private:
    std::vector<Vector3> points_;
};

} // namespace engine
