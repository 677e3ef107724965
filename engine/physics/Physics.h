#pragma once

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;

/// Queries against the physics world and its global settings. Queries see every collider as of
/// the call: transforms moved since the last step are taken into account.
class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    /// Between scenes: a fresh physics world when no collider is left (PhysicsWorld::ForgetHistory).
    static void ForgetHistory();
    static void SetGravity(const Vector3& metresPerSecondSquared);
    /// Whether queries hit triggers when they pass QueryTriggerInteraction::UseGlobal.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Makes layers `a` and `b` pass through each other (or meet again); applies from the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Nearest hit of the ray from `origin` along `direction` (need not be unit length) within
    /// `maxDistance` metres (infinity allowed) against colliders whose layer is in `layerMask`.
    /// Rays starting inside a collider do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
               int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit of a sphere of `radius` swept from `origin` along `direction`.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders touching or inside the sphere (world space), each once.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the box of `halfExtents` turned by `orientation`, each once.
    static std::vector<Collider*>
    OverlapBox(const Vector3& center, const Vector3& halfExtents,
               const Quaternion& orientation = QuaternionIdentity, int layerMask = AllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Whether any collider touches the sphere.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Applies every pending change (new colliders, moved transforms, edited fields) now.
    static void SyncTransforms();
};

} // namespace engine
