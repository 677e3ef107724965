#pragma once

#include "engine/core/Math.h"

namespace floatfall {

/// Where a revived character comes back: a random point inside a triangle of the current navigation
/// mesh (triangles drawn by area, so every square metre is as likely) with a collider of
/// `platformLayer` straight below it, i.e. on a platform that is still up and never over the water
/// between platforms. A point between two mesh vertices, as bots pick their wandering targets,
/// can lie over a gap; a revive there would drop the character straight into the water. After
/// `MaxRevivePointTries` points with no platform below, the centre of the largest triangle that has
/// one; with no such triangle at all, the zero vector.
engine::Vector3 RevivePoint(int platformLayer);

inline constexpr int MaxRevivePointTries = 32;

} // namespace floatfall
