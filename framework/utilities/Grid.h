#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace tarvix::common {

/// Points spread evenly over the main camera's view.
class Grid {
public:
    /// The inner points of a grid of `rows` × `columns` cells over the main (orthographic)
    /// camera's view, row by row from the bottom, each row from the left: (rows − 1) × (columns − 1)
    /// world points. Empty for fewer than two rows or columns, or without a main camera.
    static std::vector<engine::Vector3> GetPointsToScreen(int rows, int columns);
};

} // namespace tarvix::common
