#pragma once

// Internal to engine/physics: what the world keeps per Bullet collision object.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// The designer fields of a Rigidbody as last handed to Bullet (writes are detected by comparison).
struct AppliedRigidbodyFields {
    float mass = -1.f;
    float drag = -1.f;
    float angularDrag = -1.f;
    float stepSeconds = -1.f;
    bool useGravity = false;
    bool isKinematic = false;
    bool canSleep = true;
    int constraints = -1;
    friend bool operator==(const AppliedRigidbodyFields&, const AppliedRigidbodyFields&) = default;
};

/// One Bullet collision object. A Rigidbody owns one holding the solid colliders of its object and
/// of its children (a single shape, or a compound when there are several); every static solid
/// collider and every trigger collider has one of its own, since triggers never respond to contact.
struct PhysicsBody {
    enum class Kind : std::uint8_t { Rigid, Static, Trigger };

    Kind kind = Kind::Static;
    /// Rigid: its component. Trigger: the Rigidbody the trigger moves with, or null. Static: null.
    Rigidbody* rigidbody = nullptr;
    /// The transform the body follows (the Rigidbody's, or the collider's own).
    Transform* root = nullptr;
    std::vector<Collider*> colliders; // Rigid: any number; Static and Trigger: exactly one
    std::vector<int> layers;          // each collider's layer when last filtered

    std::unique_ptr<btCollisionObject> object;                  // a btRigidBody except for triggers
    std::unique_ptr<btCollisionShape> shape;                    // null while a Rigid body has no collider
    std::vector<std::unique_ptr<btCollisionShape>> childShapes; // the compound's children
    std::vector<unsigned> childVersions; // transform versions of non-root colliders, for compounds

    /// The body's frame in the root's unscaled frame: the shape centre, or a compound's centre of mass.
    btTransform localFrame = btTransform::getIdentity();
    unsigned rootVersion = 0;
    const Transform* rootParent = nullptr; // the root's parent when last resolved (static, trigger)
    Vector3 rootScale{0.f};                // the root's lossy scale when the shape was made
    std::uint32_t layerBits = 0;           // layers of the colliders
    std::uint32_t meetMask = 0;            // layers those layers meet
    bool inWorld = false;
    bool dirty = true;          // shape or mass to rebuild before the next use
    bool movedStatic = false;   // a static body that moves: Bullet-kinematic so its speed reaches contacts
    bool hasMoveTarget = false; // a kinematic MovePosition / MoveRotation waits for the next step
    btTransform moveTarget = btTransform::getIdentity(); // the root's pose to move to
    btVector3 velocityBeforeStep{0.f, 0.f, 0.f};
    AppliedRigidbodyFields applied;
    std::size_t index = 0; // position in the world's body list

    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    /// The collider a contact's child index names (compound child, else the only one).
    Collider* ColliderAt(int childIndex) const {
        if (colliders.empty()) return nullptr;
        if (shape && shape->isCompound() && childIndex >= 0 &&
            childIndex < static_cast<int>(colliders.size()))
            return colliders[static_cast<std::size_t>(childIndex)];
        return colliders.front();
    }
};

} // namespace engine
