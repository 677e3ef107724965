/*
 * Moves axis-aligned boxes through matrices and clips rays against them; an empty box stays empty
 * and is never hit.
 */
#include "engine/core/Bounds.h"

#include <algorithm>
#include <utility>

namespace engine {

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Bounds out;
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(Vector3(matrix * Vector4(corner, 1.f)));
    }
    return out;
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    if (empty()) return false;
    float near = 0.f;
    float far = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this axis would divide by nearly zero, so it only has to start between
        // the two planes.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - origin[axis]) / direction[axis];
        float t1 = (max[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        // Starting near at 0 makes a box behind the origin miss, as its far turns negative.
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    // Counted in lengths of direction: with (2, 0, 0), a face 4 away gives 2.
    distance = near;
    return true;
}

} // namespace engine
