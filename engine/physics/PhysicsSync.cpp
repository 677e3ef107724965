/*
 * Carries poses between the scene's transforms and Bullet's bodies, in both directions. Before a
 * step, Sync picks up changed collider fields, layers, Rigidbody fields and moved transforms;
 * after it, WriteBack copies the simulated poses to the transforms. Each body remembers the
 * version of its root transform, so that poses written from here are not taken for moves made by
 * others. Flush runs around these passes, since they can mark bodies dirty or queue colliders for
 * a new owner.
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

// The lighter form of Sync: it follows transforms but does not look at collider fields, Rigidbody
// fields or layers. The first Flush gives new bodies their shape and frame before they are posed;
// the second handles what the moves brought up.
void PhysicsWorld::SyncTransforms() {
    EnsureBullet();
    Flush();
    SyncBodyTransforms();
    Flush();
}

void PhysicsWorld::Sync() {
    EnsureBullet();
    Flush();
    SyncColliderFields();
    const PhysicsSettings& settings = PhysicsSettings::Get();
    // The matrix decides which bodies meet, so a new version means working out the layer bits of
    // every body again.
    if (settings.matrixVersion() != appliedMatrixVersion_) {
        appliedMatrixVersion_ = settings.matrixVersion();
        for (auto& body : bodies_) {
            body->layerBits = 0;
            body->meetMask = 0;
            UpdateLayers(*body);
        }
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& body = *bodies_[i];
        for (std::size_t c = 0; c < body.colliders.size(); ++c)
            if (body.colliders[c]->gameObject().layer() != body.layers[c]) {
                UpdateLayers(body);
                break;
            }
        if (body.kind == PhysicsBody::Kind::Rigid) ApplyRigidFields(body, false);
    }
    SyncBodyTransforms();
    // Moves can reveal new parents (ownership) or new scales (shapes).
    Flush();
}

void PhysicsWorld::SyncBodyTransforms() {
    // Moves first: they set their transforms, which bodies that follow them (triggers, parts) then see.
    if (movesPending_) {
        movesPending_ = false;
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i]->hasMoveTarget) ApplyMoveTarget(*bodies_[i]);
    }
    // The count is read before the walk. If it has not moved since the last walk, no transform has
    // changed and the bodies need no look.
    const unsigned long long seen = Transform::changeCount();
    if (seen == syncedChangeCount_) return;
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        SyncBodyTransform(*bodies_[i]);
    // Whatever the walk itself changed is looked at by the next one.
    syncedChangeCount_ = seen;
}

void PhysicsWorld::ApplyMoveTarget(PhysicsBody& body) {
    Transform& root = *body.root;
    body.hasMoveTarget = false;
    const btTransform target = body.moveTarget;
    // Only a kinematic body gets speed from the move; a dynamic one is simply placed at the
    // target.
    MoveBody(body, target, body.applied.isKinematic);
    root.SetPositionAndRotation(FromBullet(target.getOrigin()), FromBullet(target.getRotation()));
    (void)root.localToWorldMatrix();
    // Taken after the write above, so SyncBodyTransform does not see this move as a new one.
    body.rootVersion = root.version();
}

// Finds changed colliders by comparing a key of their fields with the one last applied, so the
// fields can be set without telling the world.
void PhysicsWorld::SyncColliderFields() {
    for (Collider* c : colliders_) {
        if (!c->body_) continue;
        c->FullKey(keyScratch_);
        if (keyScratch_ == c->appliedKey_) continue;
        const bool triggerNow = c->isTrigger;
        const bool triggerBefore = c->body_->kind == PhysicsBody::Kind::Trigger;
        // A trigger and a solid collider need different kinds of body, so the collider is resolved
        // again. Its pairs are forgotten, so no exit is reported for the old kind of contact.
        if (triggerNow != triggerBefore) {
            PurgePairs(*c);
            unresolved_.push_back(c);
        } else {
            MarkDirty(*c->body_);
        }
    }
    Flush();
}

void PhysicsWorld::SyncBodyTransform(PhysicsBody& body) {
    Transform& root = *body.root;
    const bool rigid = body.kind == PhysicsBody::Kind::Rigid;
    // Done ahead of the version test, which looks at the root alone and would return while only a
    // part has moved.
    if (rigid) CheckParts(body);
    if (root.version() == body.rootVersion) return;
    const btTransform pose = PoseOf(root);
    body.rootVersion = root.version();
    // The scale is part of the shapes, so a new one needs a rebuild and not just a new pose.
    if (root.lossyScale() != body.rootScale) MarkDirty(body);
    if (!rigid && root.parent() != body.rootParent) {
        // Moved under another parent: it may belong to a Rigidbody now.
        body.rootParent = root.parent();
        // Static and trigger bodies hold exactly one collider, so front() is the one to resolve.
        unresolved_.push_back(body.colliders.front());
    }
    if (body.kind == PhysicsBody::Kind::Static && !body.movedStatic) {
        // A static collider that moves becomes Bullet-kinematic, so what it meets feels its speed.
        body.movedStatic = true;
        // Bullet sorts bodies into static and non-static as they are added, so the flags change
        // while the body is out of its world.
        RemoveFromBullet(body);
        btRigidBody& r = *body.rigid();
        r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet leaves sleeping bodies out when it works out kinematic speeds.
        r.forceActivationState(DISABLE_DEACTIVATION);
        AddToBullet(body);
    }
    const bool push = body.kind == PhysicsBody::Kind::Static || (rigid && body.applied.isKinematic);
    MoveBody(body, pose, push);
    if (rigid) RecordChildVersions(body);
}

// Places the body at the pose of its root. With push, a short move gives it speed; a long one is
// treated as a teleport.
void PhysicsWorld::MoveBody(PhysicsBody& body, const btTransform& rootPose, bool push) {
    btCollisionObject& object = *body.object;
    const btTransform pose = rootPose * body.localFrame;
    if (push) {
        const btTransform& from = object.getWorldTransform();
        const float distance = (pose.getOrigin() - from.getOrigin()).length();
        const float angle = std::abs(pose.getRotation().angleShortestPath(from.getRotation()));
        // Beyond either limit the jump would turn into a huge speed within one step and fling away
        // whatever the body touches.
        push = distance <= TeleportDistance && angle <= TeleportAngleRadians;
    }
    object.setWorldTransform(pose);
    // Without a push the body arrives at rest; with one Bullet derives the speed from the move.
    if (!push) object.setInterpolationWorldTransform(pose);
    if (btRigidBody* r = body.rigid(); r && !r->isStaticOrKinematicObject()) r->activate(true);
    // Bullet is set to refresh only the bounds of active objects by itself, so a moved body that
    // is not active needs this.
    if (body.inWorld) bullet_->world.updateSingleAabb(&object);
}

// Places the body at once and without speed from the move. A waiting move target is dropped, or
// the next sync would carry the body off again.
void PhysicsWorld::Teleport(PhysicsBody& body, const Vector3& p, const Quaternion& q) {
    Flush();
    body.hasMoveTarget = false;
    body.root->SetPositionAndRotation(p, q);
    (void)body.root->localToWorldMatrix();
    body.rootVersion = body.root->version();
    MoveBody(body, ToBullet(p, q), false);
    if (body.kind == PhysicsBody::Kind::Rigid) RecordChildVersions(body);
}

// Just stores the target; the next SyncBodyTransforms applies it. A second call before then
// replaces the first.
void PhysicsWorld::SetMoveTarget(PhysicsBody& body, const Vector3& p, const Quaternion& q) {
    body.moveTarget = ToBullet(p, glm::normalize(q));
    body.hasMoveTarget = true;
    movesPending_ = true;
}

// Undoes the localFrame that MoveBody applies: with a frame 1 above the root and an unrotated body
// at height 3, the root is at height 2.
void PhysicsWorld::RootPose(const PhysicsBody& body, Vector3& p, Quaternion& q) const {
    const btTransform& world = body.object->getWorldTransform();
    // Most bodies are one shape centred on their object: the body's frame is the root's.
    const btTransform root =
        body.localFrame == btTransform::getIdentity() ? world : world * body.localFrame.inverse();
    p = FromBullet(root.getOrigin());
    q = FromBullet(root.getRotation());
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        PhysicsBody& body = *owned;
        // Kinematic bodies follow their transforms, not the other way round, and sleeping ones
        // have not moved.
        if (body.kind != PhysicsBody::Kind::Rigid || body.applied.isKinematic || !body.object->isActive())
            continue;
        Vector3 p;
        Quaternion q;
        RootPose(body, p, q);
        body.root->SetPositionAndRotation(p, q);
        (void)body.root->localToWorldMatrix();
        // Without this the next sync would read the result as an outside move, and MoveBody would
        // wake the body each time.
        body.rootVersion = body.root->version();
        // A lone collider on the root itself has no transform of its own to record.
        if (body.colliders.size() > 1 ||
            (body.colliders.size() == 1 && &body.colliders[0]->transform() != body.root))
            RecordChildVersions(body);
    }
}

} // namespace engine
