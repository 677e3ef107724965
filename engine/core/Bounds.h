#pragma once

#include "engine/core/Math.h"

#include <limits>

namespace engine {

/// An axis-aligned box, empty until the first point is added.
struct Bounds {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return empty() ? Vector3(0.f) : max - min; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    void Encapsulate(const Vector3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// The box around this one after `matrix` (its eight corners transformed).
    Bounds Transformed(const Matrix4& matrix) const;
    /// Distance along `direction` from `origin` to the box (0 when inside); false when missed.
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const;
};

} // namespace engine
