#pragma once

#include "engine/core/Math.h"

namespace floatfall {

/// Draws from one mesh vertex pair this many times before giving up on the segment rule.
inline constexpr int RandomMeshLocationAttempts = 32;

/// A random destination on the current navigation mesh: a point between two mesh vertices drawn
/// from the index list (never its last three entries) that lie in different integer columns of x
/// and of z, at 5 % to 95 % of the way; such a point need not lie on the mesh itself. When no
/// such pair turns up in RandomMeshLocationAttempts draws (a mesh whose vertices share one column,
/// or one with fewer than four indices), the centre of a random mesh triangle, which is always on
/// the mesh. `fallback` when there is no mesh at all.
engine::Vector3 RandomMeshLocation(const engine::Vector3& fallback);

} // namespace floatfall
