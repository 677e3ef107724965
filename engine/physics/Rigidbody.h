#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

struct PhysicsBody;

/// How AddForce / AddTorque act.
enum class ForceMode {
    Force,          ///< spread over the next step: velocity change = force × step ÷ mass
    Acceleration,   ///< spread over the next step, ignoring mass: velocity change = value × step
    Impulse,        ///< at once: velocity change = impulse ÷ mass
    VelocityChange, ///< at once, ignoring mass: velocity change = value
};

/// Axes a body may not move along or turn about (world axes); combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

/// Puts its object (and the colliders of its object and children) under rigid-body physics.
/// A dynamic body writes its pose back to the transform after every step; a transform moved by
/// game code teleports the body. A kinematic body follows its transform (or MovePosition /
/// MoveRotation) and pushes dynamic bodies it meets.
///
/// Designer fields may be written directly; the physics world picks such writes up at the next
/// step. The setters apply at once.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Designer fields.
    float mass = 1.f;          ///< kg; values below 1e-4 are raised to it
    float drag = 0.f;          ///< linear damping per second
    float angularDrag = 0.05f; ///< angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// False: the body never falls asleep, however long it rests (Sleep is then ignored).
    bool canSleep = true;

    void SetMass(float kilograms);
    void SetDrag(float value);
    void SetAngularDrag(float value);
    void SetUseGravity(bool value);
    /// Switching to dynamic keeps the pose and starts from rest; switching to kinematic stops the body.
    void SetIsKinematic(bool value);
    void SetConstraints(RigidbodyConstraints value);
    void SetCanSleep(bool value);

    /// World-space linear velocity of the centre of mass, m/s.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& metresPerSecond);
    /// World-space angular velocity, radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    /// World pose of the object as the body holds it.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports body and transform to `p` (no sweep, no velocity change).
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    /// Kinematic: moves to `p` over the next step, pushing what it meets. Dynamic: teleports.
    void MovePosition(const Vector3& p);
    /// Kinematic: turns to `q` over the next step, pushing what it meets. Dynamic: teleports.
    void MoveRotation(const Quaternion& q);
    /// World-space centre of mass.
    Vector3 worldCenterOfMass() const;
    /// World-space velocity of the body at the world point `p`, m/s.
    Vector3 GetPointVelocity(const Vector3& p) const;

    /// World-space force (see ForceMode); ignored on kinematic bodies. Wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Force given in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// World-space torque (see ForceMode); ignored on kinematic bodies. Wakes the body.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Force applied at the world point `p`, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& p, ForceMode mode = ForceMode::Force);
    /// A push away from `explosionPosition` fading linearly to zero at `radius` (zero radius:
    /// full strength everywhere); `upwardsModifier` lowers the apparent centre for more lift.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    /// The body with every pending change applied, or null while out of the world.
    PhysicsBody* Live() const;

    PhysicsBody* body_ = nullptr; // null while the object is inactive or out of the world
};

/// In content, constraints are a name ("FreezeRotation"), a list of names, or an int of bits.
template <> struct FieldTraits<RigidbodyConstraints> {
    static std::string KindName() { return "rigidbody constraints"; }
    static void Copy(const RigidbodyConstraints& s, RigidbodyConstraints& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, RigidbodyConstraints& d, FieldReader& r);
    static nlohmann::json Write(const RigidbodyConstraints& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine
