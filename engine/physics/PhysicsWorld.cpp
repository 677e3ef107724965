#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

/// Layers are per collider: inside a compound, children whose layers do not meet are skipped.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return PhysicsSettings::Get().LayersMeet(ca->gameObject().layer(), cb->gameObject().layer());
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const PhysicsBody* bodyA = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const PhysicsBody* bodyB = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(b->m_clientObject));
        return bodyA && bodyB && PhysicsWorld::BodiesMeet(*bodyA, *bodyB);
    }
};

btTransform PoseOf(const Transform& t) {
    return ToBullet(t.position(), t.rotation());
}

float ScaleKey(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return s.x * 3.1f + s.y * 1.7f + s.z;
}

/// Bullet damps by (1 - d)^dt per step; linear drag divides velocity by (1 + drag × dt) per step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

/// Surfaces combine by the product in Bullet: square roots make that the geometric mean.
void ApplyMaterial(btCollisionObject& object, const Collider& collider) {
    object.setFriction(std::sqrt(std::max(0.f, collider.friction)));
    object.setRestitution(std::sqrt(std::clamp(collider.bounciness, 0.f, 1.f)));
}

} // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    btEmptyShape emptyShape;
};

namespace {
// Never destroyed: components may outlive static destruction at exit.
PhysicsWorld* madeWorld = nullptr;
} // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    if (!madeWorld) {
        madeWorld = new PhysicsWorld();
        Engine::AddSystem(madeWorld, SystemOrder);
    }
    madeWorld->EnsureBullet();
    return *madeWorld;
}

PhysicsWorld* PhysicsWorld::IfMade() {
    return madeWorld;
}

void PhysicsWorld::EnsureBullet() {
    if (bullet_) return;
    bullet_ = std::make_unique<Bullet>();
    const PhysicsSettings& settings = PhysicsSettings::Get();
    bullet_->world.setGravity(ToBullet(settings.gravity));
    bullet_->world.getSolverInfo().m_numIterations = settings.solverIterations;
    bullet_->world.setForceUpdateAllAabbs(false);
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
    appliedMatrixVersion_ = settings.matrixVersion();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    EnsureBullet();
    return bullet_->world;
}

void PhysicsWorld::OnReset() {
    for (auto& body : bodies_) {
        RemoveFromBullet(*body);
        for (Collider* c : body->colliders) {
            c->body_ = nullptr;
            c->childIndex_ = -1;
        }
        if (body->kind == PhysicsBody::Kind::Rigid && body->rigidbody) body->rigidbody->body_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    unresolved_.clear();
    touching_.clear();
    current_.clear();
    events_.clear();
    eventContacts_.clear();
    ownershipDirty_ = false;
    anyDirty_ = false;
    bullet_.reset();
    PhysicsSettings::Reset();
}

// ---- Registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
    colliders_.push_back(&collider);
    unresolved_.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    unresolved_.erase(std::remove(unresolved_.begin(), unresolved_.end(), &collider), unresolved_.end());
    Detach(collider);
    collider.appliedKey_.clear();
    PurgePairs(collider);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body_) return;
    PhysicsBody& body = NewBody(PhysicsBody::Kind::Rigid);
    body.rigidbody = &rigidbody;
    body.root = &rigidbody.transform();
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &bullet_->emptyShape);
    auto object = std::make_unique<btRigidBody>(info);
    object->setUserPointer(&body);
    object->setSleepingThresholds(PhysicsSettings::Get().sleepLinearThreshold,
                                  PhysicsSettings::Get().sleepAngularThreshold);
    body.object = std::move(object);
    rigidbody.body_ = &body;
    // The pose and mass follow at the rebuild, once the colliders below have joined.
    body.object->setWorldTransform(PoseOf(*body.root));
    body.rigid()->setInterpolationWorldTransform(body.object->getWorldTransform());
    body.rootVersion = body.root->version();
    ApplyRigidFields(body, true);
    AddToBullet(body);
    MarkDirty(body);
    ownershipDirty_ = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body_;
    if (!body) return;
    for (Collider* c : body->colliders) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        unresolved_.push_back(c);
    }
    body->colliders.clear();
    // Triggers that moved with this body choose again too.
    for (auto& other : bodies_)
        if (other->kind == PhysicsBody::Kind::Trigger && other->rigidbody == &rigidbody) {
            other->rigidbody = nullptr;
            unresolved_.push_back(other->colliders.front());
        }
    rigidbody.body_ = nullptr;
    DestroyBody(*body);
    ownershipDirty_ = true;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) return;
    Sync();
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& rigidbody) {
    Prepare(rigidbody);
}

PhysicsBody* PhysicsWorld::Prepare(Rigidbody& rigidbody) {
    if (!rigidbody.body_) return nullptr;
    Flush();
    if (rigidbody.body_) ApplyRigidFields(*rigidbody.body_, false);
    return rigidbody.body_;
}

// ---- Bodies ----------------------------------------------------------------------------------

PhysicsBody& PhysicsWorld::NewBody(PhysicsBody::Kind kind) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    body->index = bodies_.size();
    anyDirty_ = true; // a new body starts dirty
    bodies_.push_back(std::move(body));
    return *bodies_.back();
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
    RemoveFromBullet(body);
    for (Collider* c : body.colliders) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
    const std::size_t index = body.index;
    ENGINE_ASSERT(index < bodies_.size() && bodies_[index].get() == &body, "body list out of step");
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
}

void PhysicsWorld::AddToBullet(PhysicsBody& body) {
    if (body.inWorld) return;
    if (btRigidBody* rigid = body.rigid())
        bullet_->world.addRigidBody(rigid);
    else
        bullet_->world.addCollisionObject(body.object.get());
    body.inWorld = true;
}

void PhysicsWorld::RemoveFromBullet(PhysicsBody& body) {
    if (!body.inWorld || !bullet_) return;
    // Whatever rests on the body would sleep on in mid-air once it is gone: wake it.
    btDispatcher& dispatcher = *bullet_->world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == body.object.get()   ? m->getBody1()
                                         : m->getBody1() == body.object.get() ? m->getBody0()
                                                                              : nullptr;
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
    // Re-added (new shape, new layers), it must look at its surroundings afresh too.
    if (!body.object->isStaticOrKinematicObject()) body.object->activate(true);
    // Removal purges the body's contact pairs and manifolds from Bullet's caches.
    if (btRigidBody* rigid = body.rigid())
        bullet_->world.removeRigidBody(rigid);
    else
        bullet_->world.removeCollisionObject(body.object.get());
    body.inWorld = false;
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->body_) return rb;
    return nullptr;
}

void PhysicsWorld::Detach(Collider& collider) {
    PhysicsBody* body = collider.body_;
    if (!body) return;
    collider.body_ = nullptr;
    collider.childIndex_ = -1;
    if (body->kind == PhysicsBody::Kind::Rigid) {
        auto& list = body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        // Until the rebuild, no shape may name the collider (the compound filter reads it).
        for (auto& child : body->childShapes)
            if (child->getUserPointer() == &collider) child->setUserPointer(nullptr);
        if (body->shape && body->shape->getUserPointer() == &collider) body->shape->setUserPointer(nullptr);
        MarkDirty(*body);
    } else {
        body->colliders.clear();
        DestroyBody(*body);
    }
}

void PhysicsWorld::Resolve(Collider& collider) {
    Rigidbody* owner = FindOwner(collider);
    const auto kind = collider.isTrigger ? PhysicsBody::Kind::Trigger
                      : owner            ? PhysicsBody::Kind::Rigid
                                         : PhysicsBody::Kind::Static;
    if (PhysicsBody* now = collider.body_; now && now->kind == kind) {
        if (kind == PhysicsBody::Kind::Rigid && now == owner->body_) return;
        if (kind != PhysicsBody::Kind::Rigid && now->rigidbody == owner) return;
    }
    Detach(collider);
    if (kind == PhysicsBody::Kind::Rigid) {
        PhysicsBody& body = *owner->body_;
        body.colliders.push_back(&collider);
        collider.body_ = &body;
        MarkDirty(body);
        return;
    }
    PhysicsBody& body = NewBody(kind);
    body.rigidbody = kind == PhysicsBody::Kind::Trigger ? owner : nullptr;
    body.root = &collider.transform();
    body.colliders.push_back(&collider);
    collider.body_ = &body;
    collider.childIndex_ = 0;
    if (kind == PhysicsBody::Kind::Trigger) {
        body.object = std::make_unique<btCollisionObject>();
        body.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, &bullet_->emptyShape);
        body.object = std::make_unique<btRigidBody>(info);
    }
    body.object->setUserPointer(&body);
    MarkDirty(body);
}

void PhysicsWorld::ResolveOwnership() {
    if (ownershipDirty_) {
        ownershipDirty_ = false;
        unresolved_ = colliders_;
    }
    // Resolving can queue more (a trigger leaving a body); work until none is left.
    while (!unresolved_.empty()) {
        Collider* c = unresolved_.back();
        unresolved_.pop_back();
        Resolve(*c);
    }
}

void PhysicsWorld::MarkDirty(PhysicsBody& body) {
    body.dirty = true;
    anyDirty_ = true;
}

void PhysicsWorld::Flush() {
    EnsureBullet();
    if (ownershipDirty_ || !unresolved_.empty()) ResolveOwnership();
    if (!anyDirty_) return;
    anyDirty_ = false;
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->dirty) Rebuild(*bodies_[i]);
}

void PhysicsWorld::Rebuild(PhysicsBody& body) {
    body.dirty = false;
    if (body.kind == PhysicsBody::Kind::Rigid)
        RebuildRigid(body);
    else
        RebuildSingle(body);
    UpdateLayers(body);
}

void PhysicsWorld::RebuildSingle(PhysicsBody& body) {
    Collider& collider = *body.colliders.front();
    Transform& t = collider.transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    RemoveFromBullet(body);
    std::unique_ptr<btCollisionShape> shape(collider.CreateShape(scale, body.rigidbody != nullptr));
    shape->setUserPointer(&collider);
    body.object->setCollisionShape(shape.get());
    body.shape = std::move(shape);
    body.childShapes.clear();
    body.localFrame =
        btTransform(btQuaternion::getIdentity(), ToBullet(collider.LocalCenter() * t.lossyScale()));
    const btTransform pose = PoseOf(t) * body.localFrame;
    body.object->setWorldTransform(pose);
    body.object->setInterpolationWorldTransform(pose);
    body.rootVersion = t.version();
    body.rootScaleKey = ScaleKey(t);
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
    const btVector3 linear = rigid.getLinearVelocity();
    const btVector3 angular = rigid.getAngularVelocity();
    RemoveFromBullet(body);

    body.childShapes.clear();
    std::unique_ptr<btCollisionShape> shape;
    const std::size_t count = body.colliders.size();
    if (count == 1) {
        Collider& c = *body.colliders.front();
        Transform& t = c.transform();
        shape.reset(c.CreateShape(glm::abs(t.lossyScale()), true));
        shape->setUserPointer(&c);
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
            const float volume = std::max(c.Volume(glm::abs(t.lossyScale())), 1e-6f);
            centre += frames[i].getOrigin() * volume;
            totalVolume += volume;
        }
        centre /= totalVolume;
        auto compound = std::make_unique<btCompoundShape>(count > 8);
        for (std::size_t i = 0; i < count; ++i) {
            Collider& c = *body.colliders[i];
            std::unique_ptr<btCollisionShape> child(
                c.CreateShape(glm::abs(c.transform().lossyScale()), true));
            child->setUserPointer(&c);
            btTransform local = frames[i];
            local.setOrigin(local.getOrigin() - centre);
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
    rigid.setCollisionShape(shape ? shape.get() : static_cast<btCollisionShape*>(&bullet_->emptyShape));
    body.shape = std::move(shape);
    if (count > 0) ApplyMaterial(rigid, *body.colliders.front());

    const btTransform pose = rootPose * body.localFrame;
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    body.rootVersion = root.version();
    body.rootScaleKey = ScaleKey(root);
    RecordChildVersions(body);
    ApplyRigidFields(body, true);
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
        if (&t == &root || t.version() == body.childVersions[i]) continue;
        // The part moved with its body, within it, or to another parent: only the last two matter.
        const btTransform expected = PoseOf(root) * body.localFrame * PartFrame(body, i);
        const btTransform actual = ToBullet(t.TransformPoint(c.LocalCenter()), t.rotation());
        (void)t.localToWorldMatrix();
        body.childVersions[i] = t.version();
        const bool same = (expected.getOrigin() - actual.getOrigin()).length2() < 1e-8f &&
                          std::abs(expected.getRotation().dot(actual.getRotation())) > 1.f - 1e-6f;
        if (same) continue;
        unresolved_.push_back(&c);
        MarkDirty(body);
    }
}

btTransform PhysicsWorld::PartFrame(const PhysicsBody& body, std::size_t index) {
    if (body.shape && body.shape->isCompound())
        return static_cast<const btCompoundShape&>(*body.shape).getChildTransform(static_cast<int>(index));
    return btTransform::getIdentity();
}

void PhysicsWorld::RecordChildVersions(PhysicsBody& body) {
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
    now.mass = std::max(rb.mass, 1e-4f);
    now.drag = std::max(rb.drag, 0.f);
    now.angularDrag = std::max(rb.angularDrag, 0.f);
    now.stepSeconds = Time::fixedDeltaTime();
    now.useGravity = rb.useGravity;
    now.isKinematic = rb.isKinematic;
    now.constraints = static_cast<int>(rb.constraints);
    if (!force && now == body.applied) return;
    const bool firstTime = body.applied.mass < 0.f;
    const bool kinematicChanged = !firstTime && now.isKinematic != body.applied.isKinematic;

    btRigidBody& rigid = *body.rigid();
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (now.isKinematic) {
        rigid.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        // Kinematic bodies stay out of the static set so Bullet derives their speed every step.
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0.f, 0.f, 0.f);
        if (body.shape)
            body.shape->calculateLocalInertia(now.mass, inertia);
        else
            inertia.setValue(0.1f * now.mass, 0.1f * now.mass, 0.1f * now.mass);
        rigid.setCollisionFlags(flags);
        rigid.setMassProps(now.mass, inertia);
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
    if (kinematicChanged) {
        // A body switching either way starts from rest at its current pose.
        rigid.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        rigid.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.setInterpolationLinearVelocity(btVector3(0.f, 0.f, 0.f));
        rigid.setInterpolationAngularVelocity(btVector3(0.f, 0.f, 0.f));
        body.hasMoveTarget = false;
    }
    if (now.useGravity && !now.isKinematic) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(bullet_->world.getGravity());
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0.f, 0.f, 0.f));
    }
    rigid.setDamping(BulletDamping(now.drag, now.stepSeconds),
                     BulletDamping(now.angularDrag, now.stepSeconds));
    const auto c = rb.constraints;
    rigid.setLinearFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                    HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                    HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
    rigid.setAngularFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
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
        bits |= 1u << layer;
        meets |= settings.MeetMask(layer);
    }
    if (bits == body.layerBits && meets == body.meetMask) return;
    body.layerBits = bits;
    body.meetMask = meets;
    // Bullet filters a pair only when it first appears: re-adding filters every pair again.
    if (body.inWorld) {
        RemoveFromBullet(body);
        AddToBullet(body);
    }
}

// ---- Keeping up with the scene ---------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    EnsureBullet();
    Flush();
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        SyncBodyTransform(*bodies_[i]);
    Flush();
}

void PhysicsWorld::Sync() {
    EnsureBullet();
    Flush();
    SyncColliderFields();
    const PhysicsSettings& settings = PhysicsSettings::Get();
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
        SyncBodyTransform(body);
    }
    // Moves can reveal new parents (ownership) or new scales (shapes).
    Flush();
}

void PhysicsWorld::SyncColliderFields() {
    for (Collider* c : colliders_) {
        if (!c->body_) continue;
        c->FullKey(keyScratch_);
        if (keyScratch_ == c->appliedKey_) continue;
        const bool triggerNow = c->isTrigger;
        const bool triggerBefore = c->body_->kind == PhysicsBody::Kind::Trigger;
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
    if (rigid && body.hasMoveTarget) {
        body.hasMoveTarget = false;
        const btTransform target = body.moveTarget;
        MoveBody(body, target, body.applied.isKinematic);
        root.SetPositionAndRotation(FromBullet(target.getOrigin()), FromBullet(target.getRotation()));
        (void)root.localToWorldMatrix();
        body.rootVersion = root.version();
        return;
    }
    if (rigid) CheckParts(body);
    if (root.version() == body.rootVersion) return;
    const btTransform pose = PoseOf(root);
    body.rootVersion = root.version();
    if (ScaleKey(root) != body.rootScaleKey) MarkDirty(body);
    if (!rigid && root.parent() != body.rootParent) {
        // Moved under another parent: it may belong to a Rigidbody now.
        body.rootParent = root.parent();
        unresolved_.push_back(body.colliders.front());
    }
    if (body.kind == PhysicsBody::Kind::Static && !body.movedStatic) {
        // A static collider that moves becomes Bullet-kinematic, so what it meets feels its speed.
        body.movedStatic = true;
        RemoveFromBullet(body);
        btRigidBody& r = *body.rigid();
        r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        r.forceActivationState(DISABLE_DEACTIVATION);
        AddToBullet(body);
    }
    const bool push = body.kind == PhysicsBody::Kind::Static || (rigid && body.applied.isKinematic);
    MoveBody(body, pose, push);
    if (rigid) RecordChildVersions(body);
}

void PhysicsWorld::MoveBody(PhysicsBody& body, const btTransform& rootPose, bool push) {
    btCollisionObject& object = *body.object;
    const btTransform pose = rootPose * body.localFrame;
    if (push) {
        const btTransform& from = object.getWorldTransform();
        const float distance = (pose.getOrigin() - from.getOrigin()).length();
        const float angle = std::abs(pose.getRotation().angleShortestPath(from.getRotation()));
        push = distance <= TeleportDistance && angle <= TeleportAngleRadians;
    }
    object.setWorldTransform(pose);
    // Without a push the body arrives at rest; with one Bullet derives the speed from the move.
    if (!push) object.setInterpolationWorldTransform(pose);
    if (btRigidBody* r = body.rigid(); r && !r->isStaticOrKinematicObject()) r->activate(true);
    if (body.inWorld) bullet_->world.updateSingleAabb(&object);
}

void PhysicsWorld::Teleport(PhysicsBody& body, const Vector3& p, const Quaternion& q) {
    Flush();
    body.hasMoveTarget = false;
    body.root->SetPositionAndRotation(p, q);
    (void)body.root->localToWorldMatrix();
    body.rootVersion = body.root->version();
    MoveBody(body, ToBullet(p, q), false);
    if (body.kind == PhysicsBody::Kind::Rigid) RecordChildVersions(body);
}

void PhysicsWorld::SetMoveTarget(PhysicsBody& body, const Vector3& p, const Quaternion& q) {
    body.moveTarget = ToBullet(p, glm::normalize(q));
    body.hasMoveTarget = true;
}

void PhysicsWorld::RootPose(const PhysicsBody& body, Vector3& p, Quaternion& q) const {
    const btTransform root = body.object->getWorldTransform() * body.localFrame.inverse();
    p = FromBullet(root.getOrigin());
    q = FromBullet(root.getRotation());
}

Bounds PhysicsWorld::ColliderBounds(const Collider& collider) {
    Sync();
    const PhysicsBody* body = collider.body_;
    const Vector3 centre = collider.transform().TransformPoint(collider.LocalCenter());
    if (!body || !body->shape) return {centre, centre};
    btVector3 lo, hi;
    const btTransform& pose = body->object->getWorldTransform();
    if (body->shape->isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(*body->shape);
        const int child = collider.childIndex_;
        compound.getChildShape(child)->getAabb(pose * compound.getChildTransform(child), lo, hi);
    } else {
        body->shape->getAabb(pose, lo, hi);
    }
    return {FromBullet(lo), FromBullet(hi)};
}

void PhysicsWorld::SetGravity(const Vector3& metresPerSecondSquared) {
    bullet_->world.setGravity(ToBullet(metresPerSecondSquared));
    for (auto& body : bodies_)
        if (body->kind == PhysicsBody::Kind::Rigid && body->applied.useGravity &&
            !body->applied.isKinematic) {
            body->rigid()->setGravity(ToBullet(metresPerSecondSquared));
            body->rigid()->activate(true);
        }
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        PhysicsBody& body = *owned;
        if (body.kind != PhysicsBody::Kind::Rigid || body.applied.isKinematic || !body.object->isActive())
            continue;
        Vector3 p;
        Quaternion q;
        RootPose(body, p, q);
        body.root->SetPositionAndRotation(p, q);
        (void)body.root->localToWorldMatrix();
        body.rootVersion = body.root->version();
        if (body.colliders.size() > 1 ||
            (body.colliders.size() == 1 && &body.colliders[0]->transform() != body.root))
            RecordChildVersions(body);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (!bullet_) return;
    Sync();
    if (bodies_.empty()) return;
    for (auto& body : bodies_)
        if (const btRigidBody* r = body->rigid()) body->velocityBeforeStep = r->getLinearVelocity();
    bullet_->world.stepSimulation(dt, 0, dt);
    WriteBack();
    CollectContacts();
    DiffContacts();
    DispatchEvents();
}

} // namespace engine
