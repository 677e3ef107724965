#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, as seen by the receiver of the callback.
struct ContactPoint {
    Vector3 point{0.f};     ///< world space
    Vector3 normal{0.f};    ///< world space, from the other collider towards this one
    float separation = 0.f; ///< metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter / OnCollisionExit receive: the other side of the contact. Valid for the
/// duration of the call only; keep a Ref to anything needed later.
struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    GameObject* gameObject = nullptr; ///< the other collider's object
    Transform* transform = nullptr;   ///< the other collider's transform
    Rigidbody* rigidbody = nullptr;   ///< the other collider's Rigidbody; null when it is static
    /// Velocity of the other body relative to this one just before the step, m/s (zero on exit).
    Vector3 relativeVelocity{0.f};
    /// Total impulse the solver applied between the two in the step, N·s, towards this body.
    Vector3 impulse{0.f};
    /// Contact points of the step that began the touch (empty on exit).
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
    /// The other object's tag.
    const std::string& tag() const;
    bool CompareTag(std::string_view other) const { return tag() == other; }
};

} // namespace engine
