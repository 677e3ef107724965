/*
 * Gives game code a Rigidbody component over a Bullet body owned by PhysicsWorld, and reads and
 * writes its constraints as JSON. The public fields hold the wanted values; nearly all access to
 * the body goes through Live(), which first brings it up to date with them. While the component
 * has no body, setters still store their fields, pose calls fall back on the transform, and
 * velocities read as zero. Forces are ignored without a body or when it is kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/FieldJson.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <utility>

#include <fmt/format.h>

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody, "Rigidbody") {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("constraints", &Rigidbody::constraints);
    type.Field("canSleep", &Rigidbody::canSleep);
}

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// Order matters to Write, which takes names greedily from the top. If FreezePositionX came before
// FreezePosition, its bit would be used up and the group name could no longer match.
constexpr std::array<std::pair<RigidbodyConstraints, const char*>, 10> ConstraintNames = {{
    {RigidbodyConstraints::None, "None"},
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
}};

/// World-space inertia tensor times `v`: what turns an angular acceleration into a torque.
btVector3 InertiaTimes(const btRigidBody& rigid, const btVector3& v) {
    const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
    const btVector3 local = basis.transpose() * v;
    return basis * (local * rigid.getLocalInertia());
}

} // namespace

// Disabling, destroying and destruction all remove the body; the first call does the work and
// later ones find body_ null. IfMade is used so that teardown never creates a world.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->RemoveRigidbody(*this);
}

// Returns null while out of the world. Otherwise pending colliders and edited fields are applied
// first, which is why even the const getters can change the Bullet side and need the const_cast.
// Prepare runs Flush, not the full Sync.
PhysicsBody* Rigidbody::Live() const {
    if (!body_) return nullptr;
    return PhysicsWorld::Get().Prepare(const_cast<Rigidbody&>(*this));
}

// As with the other field setters, the value is kept even without a body and applied when
// AddRigidbody next makes one. No range is checked here.
void Rigidbody::SetMass(float kilograms) {
    mass = kilograms;
    Live();
}

void Rigidbody::SetDrag(float value) {
    drag = value;
    Live();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = value;
    Live();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    Live();
}

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    Live();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    Live();
}

void Rigidbody::SetCanSleep(bool value) {
    canSleep = value;
    Live();
}

Vector3 Rigidbody::velocity() const {
    const PhysicsBody* body = Live();
    return body ? FromBullet(body->rigid()->getLinearVelocity()) : Vec3::zero;
}

// Has no effect without a body: the velocity is not remembered for later.
void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
    if (PhysicsBody* body = Live()) {
        btRigidBody& rigid = *body->rigid();
        // The factor masks axes that may not move: with (1, 0, 1), a velocity of (3, 4, 5) becomes
        // (3, 0, 5).
        rigid.setLinearVelocity(ToBullet(metresPerSecond) * rigid.getLinearFactor());
        rigid.activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const PhysicsBody* body = Live();
    return body ? FromBullet(body->rigid()->getAngularVelocity()) : Vec3::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (PhysicsBody* body = Live()) {
        btRigidBody& rigid = *body->rigid();
        rigid.setAngularVelocity(ToBullet(radiansPerSecond) * rigid.getAngularFactor());
        rigid.activate(true);
    }
}

// Bullet's pose is centred on the centre of mass, so RootPose is used to get back to the
// transform's own origin.
Vector3 Rigidbody::position() const {
    const PhysicsBody* body = Live();
    if (!body) return transform().position();
    Vector3 p;
    Quaternion q;
    PhysicsWorld::Get().RootPose(*body, p, q);
    return p;
}

Quaternion Rigidbody::rotation() const {
    const PhysicsBody* body = Live();
    if (!body) return transform().rotation();
    Vector3 p;
    Quaternion q;
    PhysicsWorld::Get().RootPose(*body, p, q);
    return q;
}

// Moves at once. Teleport takes a whole pose, so the current rotation is passed along unchanged.
void Rigidbody::SetPosition(const Vector3& p) {
    if (PhysicsBody* body = Live())
        PhysicsWorld::Get().Teleport(*body, p, rotation());
    else
        transform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (PhysicsBody* body = Live())
        PhysicsWorld::Get().Teleport(*body, position(), q);
    else
        transform().SetRotation(q);
}

// Only a kinematic body gets a target for the next step; any other is placed immediately, as by
// SetPosition.
void Rigidbody::MovePosition(const Vector3& p) {
    PhysicsBody* body = Live();
    if (!body || !body->applied.isKinematic) return SetPosition(p);
    // A target already pending supplies the rotation, so MoveRotation followed by MovePosition
    // yields both. Using the current rotation would cancel the first call.
    const Quaternion q = body->hasMoveTarget ? FromBullet(body->moveTarget.getRotation()) : rotation();
    PhysicsWorld::Get().SetMoveTarget(*body, p, q);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    PhysicsBody* body = Live();
    if (!body || !body->applied.isKinematic) return SetRotation(q);
    const Vector3 p = body->hasMoveTarget ? FromBullet(body->moveTarget.getOrigin()) : position();
    PhysicsWorld::Get().SetMoveTarget(*body, p, q);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const PhysicsBody* body = Live();
    return body ? FromBullet(body->object->getWorldTransform().getOrigin()) : transform().position();
}

// Adds the spin's share at the point, v + ω × r. At rest but spinning at (0, 0, 2), a point offset
// by (1, 0, 0) moves at (0, 2, 0). The offset is in world axes, despite the name of Bullet's
// function.
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    const PhysicsBody* body = Live();
    if (!body) return Vec3::zero;
    const btRigidBody& rigid = *body->rigid();
    return FromBullet(rigid.getVelocityInLocalPoint(ToBullet(p) - rigid.getCenterOfMassPosition()));
}

// Force and Acceleration build up until the step, while Impulse and VelocityChange alter velocity
// at once. Multiplying by mass cancels Bullet's division by it. For mass 2, a value of 10 and a
// step of 0.02 s, the speed gained before damping is 0.1, 0.2, 5 and 10 in the order of the cases.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    PhysicsBody* body = Live();
    if (!body || body->applied.isKinematic) return;
    btRigidBody& rigid = *body->rigid();
    // A sleeping body ignores what it is given: wake it first.
    rigid.activate(true);
    const btVector3 f = ToBullet(force);
    const float m = body->applied.mass;
    switch (mode) {
    case ForceMode::Force:
        rigid.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rigid.applyCentralForce(f * m);
        break;
    case ForceMode::Impulse:
        rigid.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rigid.applyCentralImpulse(f * m);
        break;
    }
}

// Turns a force given in the body's own axes into world axes, which AddForce expects.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    PhysicsBody* body = Live();
    if (!body || body->applied.isKinematic) return;
    btRigidBody& rigid = *body->rigid();
    rigid.activate(true);
    const btVector3 t = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        rigid.applyTorque(t);
        break;
    // Rotation resists by inertia, not mass, so the mass-independent modes multiply by the inertia
    // tensor instead.
    case ForceMode::Acceleration:
        rigid.applyTorque(InertiaTimes(rigid, t));
        break;
    case ForceMode::Impulse:
        rigid.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rigid.applyTorqueImpulse(InertiaTimes(rigid, t));
        break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& p, ForceMode mode) {
    PhysicsBody* body = Live();
    if (!body || body->applied.isKinematic) return;
    btRigidBody& rigid = *body->rigid();
    rigid.activate(true);
    // Bullet expects the offset from the centre of mass and adds the torque arm × force: (1, 0, 0)
    // with (0, 10, 0) gives (0, 0, 10). In the mass-independent modes this torque is scaled by
    // mass as well, not by inertia.
    const btVector3 arm = ToBullet(p) - rigid.getCenterOfMassPosition();
    const float m = body->applied.mass;
    switch (mode) {
    case ForceMode::Force:
        rigid.applyForce(ToBullet(force), arm);
        break;
    case ForceMode::Acceleration:
        rigid.applyForce(ToBullet(force) * m, arm);
        break;
    case ForceMode::Impulse:
        rigid.applyImpulse(ToBullet(force), arm);
        break;
    case ForceMode::VelocityChange:
        rigid.applyImpulse(ToBullet(force) * m, arm);
        break;
    }
}

// Acts on the centre of mass only, so it adds no spin.
void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 centre = worldCenterOfMass();
    const float distance = Distance(centre, explosionPosition);
    if (radius > 0.f && distance > radius) return;
    // Falls off linearly to zero at the radius: 100 at 4 m of 10 m gives 60. A radius of zero or
    // less means no limit and no falloff.
    const float strength = radius > 0.f ? explosionForce * (1.f - distance / radius) : explosionForce;
    // Lowering the source tilts the push upwards without changing the distance used above. For a
    // body level with the blast and 3 m away, a modifier of 4 gives the direction 0.6 outwards and
    // 0.8 up.
    Vector3 away = Normalized(centre - (explosionPosition - Vec3::up * upwardsModifier));
    // Without a direction the strength would be multiplied by zero, so the push goes straight up.
    if (away == Vec3::zero) away = Vec3::up;
    AddForce(away * strength, mode);
}

// A body that merely wants to deactivate still counts as awake.
bool Rigidbody::isSleeping() const {
    const PhysicsBody* body = Live();
    return body && body->object->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    PhysicsBody* body = Live();
    if (!body || body->applied.isKinematic || !body->applied.canSleep) return;
    btRigidBody& rigid = *body->rigid();
    rigid.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    rigid.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    // Forced, because Bullet's ordinary setter is ignored while deactivation is disabled.
    // Velocities are cleared first so that none remains when the body wakes.
    rigid.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (PhysicsBody* body = Live(); body && !body->applied.isKinematic) body->rigid()->activate(true);
}

// Accepts a bit mask, one name or an array of names. The target is written only at the end, so any
// error leaves it as it was.
void FieldTraits<RigidbodyConstraints>::Read(const nlohmann::json& v, RigidbodyConstraints& d,
                                             FieldReader& r) {
    // Merges with OR, so repeated or overlapping names do no harm. Numbers inside an array are
    // refused, since only strings are matched.
    auto byName = [&](const nlohmann::json& item, int& bits) {
        if (item.is_string())
            for (const auto& [value, name] : ConstraintNames)
                if (item.get<std::string>() == name) {
                    bits |= static_cast<int>(value);
                    return true;
                }
        r.Error("unknown constraint " + item.dump() +
                " (expected None, FreezeAll, FreezePosition, "
                "FreezeRotation or FreezePositionX..FreezeRotationZ)");
        return false;
    };
    int bits = 0;
    if (v.is_number_integer()) {
        bits = v.get<int>();
        // Any bit outside FreezeAll is refused, which also catches negatives such as -1.
        if (bits & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) {
            r.Error("constraint bits " + v.dump() + " name no constraint");
            return;
        }
    } else if (v.is_string()) {
        if (!byName(v, bits)) return;
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            r.Push(fmt::format("[{}]", i));
            const bool ok = byName(v[i], bits);
            // Popped before the early return, so the reader's path stays balanced when an element
            // fails.
            r.Pop();
            if (!ok) return;
        }
    } else {
        r.Error("expected constraint names, found " + std::string(v.type_name()));
        return;
    }
    d = static_cast<RigidbodyConstraints>(bits);
}

// A value with a name of its own is written as a plain string, anything else as an array; Read
// accepts both.
nlohmann::json FieldTraits<RigidbodyConstraints>::Write(const RigidbodyConstraints& s, FieldWriter&) {
    for (const auto& [value, name] : ConstraintNames)
        if (value == s) return name;
    nlohmann::json out = nlohmann::json::array();
    int bits = static_cast<int>(s);
    // Largest groups first, so FreezeRotation | FreezePositionY reads as two names.
    for (const auto& [value, name] : ConstraintNames)
        if (value != RigidbodyConstraints::None &&
            (bits & static_cast<int>(value)) == static_cast<int>(value)) {
            out.push_back(name);
            // Bits already covered are removed, so FreezeRotation is not followed by its three
            // separate axes.
            bits &= ~static_cast<int>(value);
        }
    return out;
}

const FieldCodec& FieldTraits<RigidbodyConstraints>::Codec() {
    return detail::CodecOf<RigidbodyConstraints>();
}

} // namespace engine
