#pragma once

// Internal to engine/physics (it includes Bullet): the one physics world of the loaded scenes.
// Components register with it; the frame loop steps it; Physics queries go through it.

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct Bounds;

class PhysicsWorld final : public EngineSystem {
public:
    /// Order among the engine systems' fixed steps.
    static constexpr int SystemOrder = 100;
    /// A kinematic or moving static body that jumps further than this in one step teleports
    /// (no pushing speed), e.g. an agent warped across the arena.
    static constexpr float TeleportDistance = 2.f;
    static constexpr float TeleportAngleRadians = 1.f;

    /// The world, made and joined to the frame loop on first use.
    static PhysicsWorld& Get();
    /// The world if it was ever made (for components going away), else null.
    static PhysicsWorld* IfMade();

    void FixedStep(float dt) override;
    void OnReset() override;
    /// Between scenes (no collider left): a fresh Bullet world, so that the next scene's contacts
    /// never depend on the bodies of the scenes before it. Does nothing while a collider is there.
    void ForgetHistory();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    /// Applies a collider's edited fields now.
    void ColliderChanged(Collider& collider);
    /// Applies a Rigidbody's edited fields now.
    void RigidbodyChanged(Rigidbody& rigidbody);
    /// The Rigidbody's body with pending colliders and edited fields applied; null when out of the world.
    PhysicsBody* Prepare(Rigidbody& rigidbody);

    /// Brings Bullet up to date with the scene: pending colliders, ownership, edited fields,
    /// layers, moved transforms. Runs before each step and each query.
    void Sync();
    /// The part of Sync that queries need: pending colliders and moved transforms. Edited fields
    /// and layers wait for the step.
    void SyncTransforms();
    btDiscreteDynamicsWorld& bulletWorld();

    // Rigidbody services.
    /// Puts the body and its transform at the root pose (p, q) at once, without pushing.
    void Teleport(PhysicsBody& body, const Vector3& p, const Quaternion& q);
    /// A kinematic body moves to the root pose (p, q) during the next step.
    void SetMoveTarget(PhysicsBody& body, const Vector3& p, const Quaternion& q);
    /// The root pose the body holds.
    void RootPose(const PhysicsBody& body, Vector3& p, Quaternion& q) const;
    Bounds ColliderBounds(const Collider& collider);
    void SetGravity(const Vector3& metresPerSecondSquared);

    static PhysicsBody* BodyOf(const btCollisionObject* object) {
        return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }
    /// Whether two bodies may touch: not two parts of one Rigidbody, not two static ones, and
    /// some layer of each meets some layer of the other.
    static bool BodiesMeet(const PhysicsBody& a, const PhysicsBody& b);

private:
    /// Keeps out pairs that may not meet (see BodiesMeet), before Bullet makes a manifold.
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    /// Bullet's contact pools, sized for an arena's few hundred touching pairs (Bullet's own
    /// 4,096 of each would hold 4 MiB that no scene uses); past them it allocates as it goes.
    static btDefaultCollisionConstructionInfo PoolSizes();
    /// Bullet's side of the world, in construction order.
    struct Bullet {
        btDefaultCollisionConfiguration configuration{PoolSizes()};
        btCollisionDispatcher dispatcher{&configuration};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
        PairFilter filter;
        btEmptyShape emptyShape; // the shape of a Rigidbody without colliders
    };
    /// Two colliders touching (or overlapping, for triggers) after a step; `low` has the lower id.
    struct TouchingPair {
        std::uint64_t lowId = 0;
        std::uint64_t highId = 0;
        ObjectHandle low;
        ObjectHandle high;
        bool trigger = false;
        const btPersistentManifold* manifold = nullptr; // valid only while the step's results are read
        bool lowIsBody0 = true;
        bool SameKey(const TouchingPair& o) const {
            return lowId == o.lowId && highId == o.highId && trigger == o.trigger;
        }
        bool operator<(const TouchingPair& o) const {
            if (lowId != o.lowId) return lowId < o.lowId;
            if (highId != o.highId) return highId < o.highId;
            return trigger < o.trigger;
        }
    };
    enum class EventType : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    /// A begin or end to deliver after the step, with what it carried seen from `first`.
    struct ContactEvent {
        EventType type = EventType::CollisionEnter;
        ObjectHandle first;
        ObjectHandle second;
        std::uint32_t contactBegin = 0;
        std::uint32_t contactCount = 0;
        Vector3 relativeVelocity{0.f}; // second's velocity minus first's
        Vector3 impulse{0.f};          // on first
    };

    PhysicsWorld();
    void EnsureBullet();

    // The body list and who owns which collider (PhysicsWorld.cpp).
    PhysicsBody& NewBody(PhysicsBody::Kind kind);
    void DestroyBody(PhysicsBody& body);
    void AddToBullet(PhysicsBody& body);
    /// Takes the body out of Bullet, waking whatever rested on it.
    void RemoveFromBullet(PhysicsBody& body);
    void ResolveOwnership();
    void Resolve(Collider& collider);
    void Detach(Collider& collider);
    static Rigidbody* FindOwner(const Collider& collider);
    void MarkDirty(PhysicsBody& body);
    /// Resolves pending ownership and rebuilds dirty bodies.
    void Flush();

    // Shapes, mass and layers of a body (PhysicsBodies.cpp).
    void Rebuild(PhysicsBody& body);
    void RebuildSingle(PhysicsBody& body);
    void RebuildRigid(PhysicsBody& body);
    void ApplyRigidFields(PhysicsBody& body, bool force);
    void UpdateLayers(PhysicsBody& body);
    void RecordChildVersions(PhysicsBody& body);
    /// Re-chooses colliders of a Rigid body that moved relative to it (or to another parent).
    void CheckParts(PhysicsBody& body);
    /// Frame of collider `index` in the body's frame.
    static btTransform PartFrame(const PhysicsBody& body, std::size_t index);

    // Following the scene and writing results back (PhysicsSync.cpp).
    void SyncColliderFields();
    /// Pending kinematic moves, then every body whose transform may have changed since the last
    /// walk (none when no transform anywhere changed).
    void SyncBodyTransforms();
    void ApplyMoveTarget(PhysicsBody& body);
    void SyncBodyTransform(PhysicsBody& body);
    void MoveBody(PhysicsBody& body, const btTransform& rootPose, bool push);
    void WriteBack();

    // Contacts (PhysicsContacts.cpp).
    void CollectContacts();
    void DiffContacts();
    void AddEventContacts(const TouchingPair& pair, ContactEvent& event);
    void DispatchEvents();
    void Deliver(Collider& self, Collider& other, const ContactEvent& event, bool selfIsFirst);
    void PurgePairs(const Collider& collider);

    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<Collider*> colliders_;  // every collider in the world
    std::vector<Collider*> unresolved_; // colliders whose body must be (re)chosen
    bool ownershipDirty_ = false;       // a Rigidbody came or went: re-choose every collider's body
    bool anyDirty_ = false;             // some body waits for a rebuild
    unsigned appliedMatrixVersion_ = 0;
    std::vector<float> keyScratch_;
    bool movesPending_ = false; // some body has a kinematic move target
    // Transform::changeCount() when every body last matched its transform.
    unsigned long long syncedChangeCount_ = ~0ull;

    std::vector<TouchingPair> touching_; // pairs touching after the last step, sorted by ids
    std::vector<TouchingPair> current_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> eventContacts_; // from the first collider's side
    std::vector<ObjectHandle> receivers_;
    Collision collision_;
};

} // namespace engine
