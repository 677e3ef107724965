/*
 * Builds the Bullet shape, pose, mass and filter data of a physics body from its colliders and
 * Rigidbody. Rebuild takes one path for rigid bodies and another for static and trigger bodies;
 * both take the object out of Bullet, replace its shape, place it, record the transform versions
 * used and add it back. CheckParts later compares those versions to find parts that moved relative
 * to their body and marks the body dirty. ApplyRigidFields and UpdateLayers compare against what
 * was last applied, so unchanged values cost little.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::FromBullet;
using bullet::PoseOf;
using bullet::ToBullet;

namespace {

/// Bullet damps by (1 - d)^dt per step; linear drag divides velocity by (1 + drag × dt) per step.
float BulletDamping(float drag, float dt) {
    // Solving (1 - d)^dt = 1 / (1 + drag × dt) for d gives the formula below. With drag 1 and dt
    // 0.5, d is 1 - 1.5^-2 = 0.556, and Bullet's 0.444^0.5 = 0.667 equals 1 / 1.5. The guard also
    // keeps -1 / dt from dividing by zero.
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

/// Surfaces combine by the product in Bullet: square roots make that the geometric mean.
void ApplyMaterial(btCollisionObject& object, const Collider& collider) {
    // Frictions 0.4 and 0.9 multiply to sqrt(0.36) = 0.6. The lower bound keeps a negative value
    // from turning into NaN.
    object.setFriction(std::sqrt(std::max(0.f, collider.friction)));
    object.setRestitution(std::sqrt(std::clamp(collider.bounciness, 0.f, 1.f)));
}

} // namespace

void PhysicsWorld::Rebuild(PhysicsBody& body) {
    body.dirty = false;
    if (body.kind == PhysicsBody::Kind::Rigid)
        RebuildRigid(body);
    else
        RebuildSingle(body);
    // Runs once the object is back in Bullet, because it may have to take it out and add it again
    // when the layers have changed.
    UpdateLayers(body);
}

void PhysicsWorld::RebuildSingle(PhysicsBody& body) {
    // Static and trigger bodies hold exactly one collider; an empty list is not allowed here.
    Collider& collider = *body.colliders.front();
    Transform& t = collider.transform();
    // Sizes use the absolute scale, while the centre below uses the signed one, so a mirrored
    // object keeps its size but has its offset flipped. A centre of (1, 0, 0) under scale (-2, 1,
    // 1) lies at (-2, 0, 0).
    const Vector3 scale = glm::abs(t.lossyScale());
    RemoveFromBullet(body);
    std::unique_ptr<btCollisionShape> shape(collider.CreateShape(scale, body.rigidbody != nullptr));
    shape->setUserPointer(&collider);
    // The object is switched to the new shape before the move below frees the old one, so it does
    // not point at a deleted shape.
    body.object->setCollisionShape(shape.get());
    body.shape = std::move(shape);
    body.childShapes.clear();
    body.localFrame =
        btTransform(btQuaternion::getIdentity(), ToBullet(collider.LocalCenter() * t.lossyScale()));
    const btTransform pose = PoseOf(t) * body.localFrame;
    body.object->setWorldTransform(pose);
    // Setting the interpolation pose as well keeps the jump to the new pose from being read as
    // motion.
    body.object->setInterpolationWorldTransform(pose);
    body.rootVersion = t.version();
    body.rootScale = t.lossyScale();
    body.rootParent = t.parent();
    ApplyMaterial(*body.object, collider);
    collider.FullKey(collider.appliedKey_);
    AddToBullet(body);
}

void PhysicsWorld::RebuildRigid(PhysicsBody& body) {
    Transform& root = *body.root;
    const btTransform rootPose = PoseOf(root);
    const btTransform toRoot = rootPose.inverse();
    btRigidBody& rigid = *body.rigid();
    // Velocities are read before the body is touched and put back near the end, so gaining or
    // losing a collider does not stop a moving body.
    const btVector3 linear = rigid.getLinearVelocity();
    const btVector3 angular = rigid.getAngularVelocity();
    // Must precede clearing childShapes: the old compound holds plain pointers to those children.
    RemoveFromBullet(body);

    body.childShapes.clear();
    std::unique_ptr<btCollisionShape> shape;
    const std::size_t count = body.colliders.size();
    if (count == 1) {
        Collider& c = *body.colliders.front();
        Transform& t = c.transform();
        shape.reset(c.CreateShape(glm::abs(t.lossyScale()), true));
        shape->setUserPointer(&c);
        // A lone collider needs no compound. The body frame itself moves to the shape's centre and
        // takes the collider's rotation relative to the root.
        body.localFrame = toRoot * ToBullet(t.TransformPoint(c.LocalCenter()), t.rotation());
        c.childIndex_ = 0;
        c.FullKey(c.appliedKey_);
    } else if (count > 1) {
        // Children sit around the volume-weighted centre, so the group turns about its middle.
        std::vector<btTransform> frames(count);
        btVector3 centre(0.f, 0.f, 0.f);
        float totalVolume = 0.f;
        for (std::size_t i = 0; i < count; ++i) {
            Collider& c = *body.colliders[i];
            Transform& t = c.transform();
            frames[i] = toRoot * ToBullet(t.TransformPoint(c.LocalCenter()), t.rotation());
            // The floor keeps totalVolume above zero when all the colliders are flat, so the
            // division below is defined.
            const float volume = std::max(c.Volume(glm::abs(t.lossyScale())), 1e-6f);
            centre += frames[i].getOrigin() * volume;
            totalVolume += volume;
        }
        // Volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3; the children then
        // sit at -3 and 1 around it.
        centre /= totalVolume;
        // The argument turns on Bullet's bounding tree over the children, used here from nine
        // children upwards.
        auto compound = std::make_unique<btCompoundShape>(count > 8);
        for (std::size_t i = 0; i < count; ++i) {
            Collider& c = *body.colliders[i];
            std::unique_ptr<btCollisionShape> child(
                c.CreateShape(glm::abs(c.transform().lossyScale()), true));
            child->setUserPointer(&c);
            btTransform local = frames[i];
            local.setOrigin(local.getOrigin() - centre);
            // Children are added in collider order, so child i is colliders[i]. ColliderAt and
            // PartFrame depend on that match. The compound does not own the child; childShapes
            // does.
            compound->addChildShape(local, child.get());
            body.childShapes.push_back(std::move(child));
            c.childIndex_ = static_cast<int>(i);
            c.FullKey(c.appliedKey_);
        }
        body.localFrame = btTransform(btQuaternion::getIdentity(), centre);
        shape = std::move(compound);
    } else {
        body.localFrame = btTransform::getIdentity();
    }
    // Bullet needs a shape on the object, so a body without colliders gets the shared empty one,
    // which body.shape does not own.
    rigid.setCollisionShape(shape ? shape.get() : static_cast<btCollisionShape*>(&bullet_->emptyShape));
    body.shape = std::move(shape);
    // A Bullet object has one friction and one restitution, so the first collider's material
    // stands for the whole body.
    if (count > 0) ApplyMaterial(rigid, *body.colliders.front());

    const btTransform pose = rootPose * body.localFrame;
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    body.rootVersion = root.version();
    body.rootScale = root.lossyScale();
    RecordChildVersions(body);
    // Forced because inertia depends on the new shape even when no Rigidbody field has changed.
    ApplyRigidFields(body, true);
    // A kinematic body's velocity comes from its movement, so nothing is restored for it.
    if (!body.applied.isKinematic) {
        rigid.setLinearVelocity(linear);
        rigid.setAngularVelocity(angular);
    }
    AddToBullet(body);
}

void PhysicsWorld::CheckParts(PhysicsBody& body) {
    Transform& root = *body.root;
    for (std::size_t i = 0; i < body.colliders.size(); ++i) {
        Collider& c = *body.colliders[i];
        Transform& t = c.transform();
        // A collider on the root cannot move relative to it, and an unchanged version means there
        // is nothing to compare. childVersions must line up with colliders, which
        // RecordChildVersions ensures.
        if (&t == &root || t.version() == body.childVersions[i]) continue;
        // The part moved with its body, within it, or to another parent: only the last two matter.
        const btTransform expected = PoseOf(root) * body.localFrame * PartFrame(body, i);
        const btTransform actual = ToBullet(t.TransformPoint(c.LocalCenter()), t.rotation());
        (void)t.localToWorldMatrix();
        body.childVersions[i] = t.version();
        // Positions may differ by less than 0.0001 units and rotations by roughly 0.16 degrees,
        // which absorbs rounding. The absolute value is needed because q and -q are the same
        // rotation.
        const bool same = (expected.getOrigin() - actual.getOrigin()).length2() < 1e-8f &&
                          std::abs(expected.getRotation().dot(actual.getRotation())) > 1.f - 1e-6f;
        if (same) continue;
        // The part may now belong to another body, so it is queued to be resolved again as well as
        // having this body rebuilt.
        unresolved_.push_back(&c);
        MarkDirty(body);
    }
}

btTransform PhysicsWorld::PartFrame(const PhysicsBody& body, std::size_t index) {
    if (body.shape && body.shape->isCompound())
        return static_cast<const btCompoundShape&>(*body.shape).getChildTransform(static_cast<int>(index));
    // With a single shape, localFrame already is the collider's frame, so nothing is left to add.
    return btTransform::getIdentity();
}

void PhysicsWorld::RecordChildVersions(PhysicsBody& body) {
    // The root's own collider gets an entry too, although CheckParts skips it, so that indices
    // match.
    body.childVersions.resize(body.colliders.size());
    for (std::size_t i = 0; i < body.colliders.size(); ++i) {
        Transform& t = body.colliders[i]->transform();
        // Reading the pose makes it clean, so the next change of an ancestor bumps the version.
        (void)t.localToWorldMatrix();
        body.childVersions[i] = t.version();
    }
}

void PhysicsWorld::ApplyRigidFields(PhysicsBody& body, bool force) {
    const Rigidbody& rb = *body.rigidbody;
    AppliedRigidbodyFields now;
    // Bullet treats zero mass as immovable, so a dynamic body needs a positive floor.
    now.mass = std::max(rb.mass, 1e-4f);
    now.drag = std::max(rb.drag, 0.f);
    now.angularDrag = std::max(rb.angularDrag, 0.f);
    // The step length is part of the comparison because damping is computed from it; a new fixed
    // step must reapply the fields.
    now.stepSeconds = Time::fixedDeltaTime();
    now.useGravity = rb.useGravity;
    now.isKinematic = rb.isKinematic;
    now.canSleep = rb.canSleep;
    now.constraints = static_cast<int>(rb.constraints);
    if (!force && now == body.applied) return;
    // Applied masses are at least 0.0001, so the initial -1 can serve as the mark for never
    // applied.
    const bool firstTime = body.applied.mass < 0.f;
    const bool kinematicChanged = !firstTime && now.isKinematic != body.applied.isKinematic;

    btRigidBody& rigid = *body.rigid();
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (now.isKinematic) {
        // Zero mass makes Bullet set the static flag, so the collision flags are written after
        // this call to clear it again.
        rigid.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        // Kinematic bodies stay out of the static set so Bullet derives their speed every step.
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0.f, 0.f, 0.f);
        // Zero inertia would stop the body from turning in Bullet, hence the explicit value when
        // there is no shape.
        if (body.shape)
            body.shape->calculateLocalInertia(now.mass, inertia);
        else
            inertia.setValue(0.1f * now.mass, 0.1f * now.mass, 0.1f * now.mass);
        rigid.setCollisionFlags(flags);
        rigid.setMassProps(now.mass, inertia);
        // The forced variant is needed because the ordinary setter ignores a change away from
        // DISABLE_DEACTIVATION.
        rigid.forceActivationState(now.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rigid.activate(true);
    }
    if (kinematicChanged) {
        // A body switching either way starts from rest at its current pose.
        rigid.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        rigid.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.setInterpolationLinearVelocity(btVector3(0.f, 0.f, 0.f));
        rigid.setInterpolationAngularVelocity(btVector3(0.f, 0.f, 0.f));
        // A move requested while kinematic must not be carried out after the switch.
        body.hasMoveTarget = false;
    }
    if (now.useGravity && !now.isKinematic) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(bullet_->world.getGravity());
    } else {
        // Without this flag, adding the body to the world again would give it the world's gravity,
        // and both rebuilds and layer changes do that.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0.f, 0.f, 0.f));
    }
    rigid.setDamping(BulletDamping(now.drag, now.stepSeconds),
                     BulletDamping(now.angularDrag, now.stepSeconds));
    const auto c = rb.constraints;
    // A factor of 0 cancels forces along that world axis. Freezing X and Z gives (0, 1, 0), which
    // leaves movement along y.
    rigid.setLinearFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                    HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                    HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
    rigid.setAngularFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
    // The world-space inertia is derived from the local inertia and the rotation, both of which
    // may just have changed.
    rigid.updateInertiaTensor();
    body.applied = now;
}

void PhysicsWorld::UpdateLayers(PhysicsBody& body) {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    body.layers.resize(body.colliders.size());
    std::uint32_t bits = 0;
    std::uint32_t meets = 0;
    for (std::size_t i = 0; i < body.colliders.size(); ++i) {
        const int layer = body.colliders[i]->gameObject().layer();
        body.layers[i] = layer;
        // Layers 0 and 3 give bits 1 | 8 = 9. The shift needs a layer from 0 to 31.
        bits |= 1u << layer;
        meets |= settings.MeetMask(layer);
    }
    // Two colliders that swap layers leave both masks equal, so the body stays in place;
    // body.layers has been updated by then.
    if (bits == body.layerBits && meets == body.meetMask) return;
    body.layerBits = bits;
    body.meetMask = meets;
    // Bullet filters a pair only when it first appears: re-adding filters every pair again.
    if (body.inWorld) {
        RemoveFromBullet(body);
        AddToBullet(body);
    }
}

} // namespace engine
