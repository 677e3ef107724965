#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace arena {

/// Random points on the navigation mesh, spread evenly over its area: a triangle is chosen with
/// probability proportional to its area, then a uniform point inside it (engine::Random).
class NavTargetPicker {
public:
    /// Takes the triangles of the current mesh.
    void Refresh();
    bool empty() const { return cumulativeArea_.empty(); }
    /// A point on the mesh; `empty()` must be false.
    engine::Vector3 Pick() const;

private:
    std::vector<engine::Vector3> corners_; // three per triangle
    std::vector<float> cumulativeArea_;    // running sum of triangle areas, m²
};

} // namespace arena
