#pragma once

#include "engine/core/Math.h"

namespace floatfall {

/// A random point between two vertices of the current navigation mesh (bots' wandering targets, the
/// revived player's spot). Two indices are drawn from all but the last three of the triangulation;
/// a pair of vertices sharing an integer x or z column is drawn again. The retries are bounded:
/// after `MaxRandomMeshPointTries` failed pairs the last drawn vertex is returned (a vertex of the
/// mesh); without a mesh of at least four indices, the zero vector.
engine::Vector3 RandomMeshPoint();

inline constexpr int MaxRandomMeshPointTries = 64;

} // namespace floatfall
