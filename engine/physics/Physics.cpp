/*
 * Answers ray, sweep and overlap queries against the Bullet world and forwards global physics
 * settings. A query rejects unusable input, syncs transforms, and runs a Bullet test with a
 * callback that filters in two stages: whole bodies first, then the single collider that was hit.
 * Rays and sweeps first get a finite length from RayLength, and Bullet's hit fractions are
 * multiplied by that length to give distances. The sync must come before RayLength, which reads
 * the world's current bounds.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// Reduces the three-way choice to a flag once per query, so a change to the global setting affects
// the next query that uses UseGlobal.
bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
    case QueryTriggerInteraction::Ignore:
        return false;
    case QueryTriggerInteraction::Collide:
        return true;
    case QueryTriggerInteraction::UseGlobal:
        break;
    }
    return PhysicsSettings::Get().queriesHitTriggers;
}

/// The body-level half of a query's filter: the layers of some collider are in the mask.
bool BodyPasses(const btCollisionObject* object, int layerMask, bool triggers) {
    // This stage is coarse. A body with colliders on layers 2 and 5 passes for mask 4 (layer 2),
    // and ColliderPassing later turns down a hit on its layer 5 collider. Triggers are decided
    // here alone, by the kind of the body; the second stage does not look at them again.
    const PhysicsBody* body = PhysicsWorld::BodyOf(object);
    if (!body || body->colliders.empty()) return false;
    if (body->kind == PhysicsBody::Kind::Trigger && !triggers) return false;
    return (body->layerBits & static_cast<std::uint32_t>(layerMask)) != 0;
}

/// The collider-level half: the collider a hit names, if its own layer is in the mask.
Collider* ColliderPassing(const btCollisionObject* object, int childIndex, int layerMask) {
    // A child index that names no collider yields null, which the callbacks treat as a hit to
    // ignore.
    const PhysicsBody* body = PhysicsWorld::BodyOf(object);
    Collider* collider = body ? body->ColliderAt(childIndex) : nullptr;
    if (!collider || !LayerMask(layerMask).Contains(collider->gameObject().layer())) return nullptr;
    return collider;
}

// For a convex child of a compound shape, Bullet reports the child's index in m_triangleIndex. A
// hit without shape info gives -1, and ColliderAt decides what that means.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

void FillHit(RaycastHit& hit, Collider& collider, const btVector3& point, const btVector3& normal,
             float distance) {
    hit.point = FromBullet(point);
    hit.normal = Normalized(FromBullet(normal));
    hit.distance = distance;
    hit.collider = &collider;
    // A collider under a Rigidbody reports the Rigidbody's transform, so a hit on a child object
    // leads to the moving object; a static collider reports its own.
    hit.rigidbody = collider.attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
}

// Finds the nearest accepted hit. Bullet reports only hits no farther than the current closest
// fraction, so the collider stored last belongs to the final hit point and normal.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    // Replaces Bullet's own group and mask test, so the layer mask and trigger flag alone decide
    // which bodies are tried.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // A ray that starts inside a shape does not hit it.
        if (result.m_hitFraction <= 0.f) return m_closestHitFraction;
        Collider* c =
            ColliderPassing(result.m_collisionObject, ChildIndex(result.m_localShapeInfo), layerMask);
        // Returning the unchanged fraction does not shorten the ray, so a collider behind a
        // rejected one can still be found.
        if (!c) return m_closestHitFraction;
        // Stored only after the filter has passed; the base call then records the point, normal
        // and new closest fraction for this same hit.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
};

// Collects each accepted hit in the order Bullet reports it, which need not be by distance;
// RaycastAll sorts them. Hits are not merged per collider, so a ray through both walls of a mesh
// can add that collider twice.
struct AllRays final : btCollisionWorld::RayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : from(from), to(to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= 0.f) return 1.f;
        Collider* c =
            ColliderPassing(result.m_collisionObject, ChildIndex(result.m_localShapeInfo), layerMask);
        if (!c) return 1.f;
        m_collisionObject = result.m_collisionObject;
        // Bullet may give the normal in the body's space; the body's rotation then turns it into
        // world space.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits.push_back({c, result.m_hitFraction, normal});
        return 1.f; // keep going: every hit is wanted
    }
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    btVector3 from, to;
    int layerMask;
    bool hitTriggers;
    std::vector<Hit> hits;
};

// The swept counterpart of ClosestRay, with the same two-stage filter and the same rule that a
// rejected hit does not shorten the path.
struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A fraction of 0 means the shape already touches the collider where it starts, and such a
        // collider is not reported.
        if (result.m_hitFraction <= 0.f) return m_closestHitFraction;
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderPassing(result.m_hitCollisionObject, child, layerMask);
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
};

// Gathers the colliders that touch a query object. Bullet reports contact points, of which one
// pair can have several, so the list is searched before adding and each collider appears once.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& query, int mask, bool triggers)
        : query(query), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BodyPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are close but still apart; a positive distance marks
        // those, and they do not count as overlap.
        if (point.getDistance() > 0.f) return 0.f;
        // The query object may come as either side of the pair, so the other side and its matching
        // index are picked by comparing addresses.
        const bool aIsQuery = a->getCollisionObject() == &query;
        const btCollisionObject* other = aIsQuery ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = ColliderPassing(other, aIsQuery ? indexB : indexA, layerMask);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0.f;
    }
    const btCollisionObject& query;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*> found;
};

/// A ray of unlimited length ends just past everything in the world.
bool RayLength(btDiscreteDynamicsWorld& world, const Vector3& origin, float maxDistance, float& length) {
    // NaN needs its own test because it compares false with everything. Infinity passes and is cut
    // down below.
    if (std::isnan(maxDistance) || maxDistance <= 0.f) return false;
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    const btVector3 o = ToBullet(origin);
    float reach = 0.f;
    // Bits 0, 1 and 2 of i choose the high or low x, y and z, which visits the eight corners of
    // the world's bounds. The farthest corner from the origin limits how far anything can be hit.
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                               (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, (corner - o).length());
    }
    // If the farthest corner is 5 away, an infinite distance becomes 6 and a distance of 2 stays
    // 2. A finite end point matters, since interpolating towards infinity would not give usable
    // hit points.
    length = std::min(maxDistance, reach + 1.f);
    return true;
}

std::vector<Collider*> Overlap(btCollisionShape& shape, const Vector3& center, const Quaternion& orientation,
                               int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Objects moved since the last step must be brought up to date first, or the test would see
    // their old poses.
    world.SyncTransforms();
    // The query object lives on the stack and is never added to the world, so it takes part in
    // this one test only. It refers to the caller's shape, which has to outlive the call.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(ToBullet(center, glm::normalize(orientation)));
    Overlaps callback(query, layerMask, HitsTriggers(triggers));
    world.bulletWorld().contactTest(&query, callback);
    return callback.found;
}

} // namespace

void Physics::ForgetHistory() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->ForgetHistory();
}

Vector3 Physics::gravity() {
    return PhysicsSettings::Get().gravity;
}

// The settings and the live world hold gravity separately. Without the first write gravity() would
// keep returning the old value; without the second the world would not be told.
void Physics::SetGravity(const Vector3& metresPerSecondSquared) {
    PhysicsSettings::Get().gravity = metresPerSecondSquared;
    PhysicsWorld::Get().SetGravity(metresPerSecondSquared);
}

bool Physics::queriesHitTriggers() {
    return PhysicsSettings::Get().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsSettings::Get().queriesHitTriggers = value;
}

// The settings store which layers meet, the opposite of ignoring, so the flag is inverted here and
// again in GetIgnoreLayerCollision.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSettings::Get().SetLayersMeet(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsSettings::Get().LayersMeet(a, b);
}

// The other two Raycast overloads forward to this one. It returns false for a zero direction or an
// unusable distance, and hit is written only when something was found, so on false it keeps its
// earlier content.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    const Vector3 dir = Normalized(direction);
    if (dir == Vec3::zero) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    float length = 0.f;
    if (!RayLength(world.bulletWorld(), origin, maxDistance, length)) return false;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
    ClosestRay callback(from, to, layerMask, HitsTriggers(triggers));
    world.bulletWorld().rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.collider) return false;
    // The fraction refers to the shortened ray, so it is multiplied by length and not by
    // maxDistance: a fraction of 0.5 on a ray of length 6 is a distance of 3.
    FillHit(hit, *callback.collider, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * length);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    const Vector3 dir = Normalized(direction);
    if (dir == Vec3::zero) return out;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    float length = 0.f;
    if (!RayLength(world.bulletWorld(), origin, maxDistance, length)) return out;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
    AllRays callback(from, to, layerMask, HitsTriggers(triggers));
    world.bulletWorld().rayTest(from, to, callback);
    // Nearest first. Hits with equal fractions come in no particular order, as std::sort is not
    // stable.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
    for (const AllRays::Hit& h : callback.hits) {
        RaycastHit hit;
        // The callback keeps only fractions, so the hit point is interpolated between the ray's
        // ends here.
        FillHit(hit, *h.collider, from.lerp(to, h.fraction), h.normal, h.fraction * length);
        out.push_back(hit);
    }
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = Normalized(direction);
    // Written as a negated comparison so that a NaN radius is rejected together with zero and
    // negative ones.
    if (dir == Vec3::zero || !(radius > 0.f)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    float length = 0.f;
    if (!RayLength(world.bulletWorld(), origin, maxDistance, length)) return false;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
    btSphereShape sphere(radius);
    ClosestSweep callback(from, to, layerMask, HitsTriggers(triggers));
    // A sphere looks the same from every side, so both poses use the identity rotation and only
    // the centre moves.
    world.bulletWorld().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), callback);
    if (!callback.hasHit() || !callback.collider) return false;
    // The distance is how far the centre travels, not how far away the contact point is. A sphere
    // of radius 1 moving straight at a wall 5 away reports about 4.
    FillHit(hit, *callback.collider, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!(radius > 0.f)) return {};
    btSphereShape sphere(radius);
    return Overlap(sphere, center, QuaternionIdentity, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    // Negative half extents count by their size, while a zero or NaN extent gives an empty result.
    const Vector3 half = glm::abs(halfExtents);
    if (!(half.x > 0.f && half.y > 0.f && half.z > 0.f)) return {};
    btBoxShape box(ToBullet(half));
    // The same margin rule as BoxCollider::CreateShape: a smallest half extent of 0.02 gets a
    // margin of 0.01, and from 0.08 upwards it stays at 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return Overlap(box, center, orientation, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Runs the complete overlap query and only asks whether it found something, so it costs as
    // much as OverlapSphere; a radius that is not positive gives false.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

} // namespace engine
