#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query hits trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal, ///< as Physics::queriesHitTriggers says (off unless the settings turn it on)
    Ignore,
    Collide,
};

/// What a ray or shape cast hit. Pointers are valid until the end of the frame at most; keep a
/// Ref to anything needed later.
struct RaycastHit {
    Vector3 point{0.f};   ///< world space
    Vector3 normal{0.f};  ///< world space, unit length, pointing back towards the query
    float distance = 0.f; ///< from the origin along the direction, metres
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; ///< the collider's Rigidbody, null for a static collider
    Transform* transform = nullptr; ///< the Rigidbody's transform, else the collider's
};

} // namespace engine
