#pragma once

// Internal to engine/physics: conversions between our maths types and Bullet's.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBullet(q), ToBullet(p));
}
/// A transform's world pose, without its scale.
inline btTransform PoseOf(const Transform& t) {
    return ToBullet(t.position(), t.rotation());
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

} // namespace engine::bullet
