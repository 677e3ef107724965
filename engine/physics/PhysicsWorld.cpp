/*
 * Keeps the list of physics bodies in step with the registered colliders and Rigidbodies, and
 * drives Bullet one fixed step at a time. Registration mostly queues work: a collider waits in
 * unresolved_ until Flush picks its body, and dirty bodies are then rebuilt. A solid collider
 * joins the nearest live Rigidbody above it, while triggers and static colliders get a body of
 * their own. FixedStep syncs the scene, steps Bullet, writes poses back, then gathers and delivers
 * contacts. Links run both ways between bodies and components, so code that drops a body must also
 * clear the pointers held by its colliders and Rigidbody.
 */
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
using bullet::PoseOf;
using bullet::ToBullet;

namespace {

/// Layers are per collider: inside a compound, children whose layers do not meet are skipped.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // Detach clears the user pointer of a shape whose collider has left, so a null here means a
    // shape still waiting for its rebuild. Such a pair is let through rather than read through a
    // null pointer.
    if (!ca || !cb) return true;
    return PhysicsSettings::Get().LayersMeet(ca->gameObject().layer(), cb->gameObject().layer());
}

} // namespace

// Bullet asks this when two bounding boxes begin to overlap and then keeps the pair. A later layer
// change therefore has no effect on an existing pair until the body is taken out and added again.
// A proxy without a body behind it never pairs.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const PhysicsBody* bodyA = BodyOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const PhysicsBody* bodyB = BodyOf(static_cast<btCollisionObject*>(b->m_clientObject));
    return bodyA && bodyB && BodiesMeet(*bodyA, *bodyB);
}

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
    // OnReset drops the Bullet side but keeps this object, so it is checked on each call and not
    // just at creation.
    madeWorld->EnsureBullet();
    return *madeWorld;
}

PhysicsWorld* PhysicsWorld::IfMade() {
    return madeWorld;
}

btDefaultCollisionConstructionInfo PhysicsWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Does nothing while a Bullet world exists. Otherwise it builds one from the current settings, and
// notes the layer matrix version so that a later change to the matrix can be told apart.
void PhysicsWorld::EnsureBullet() {
    if (bullet_) return;
    bullet_ = std::make_unique<Bullet>();
    const PhysicsSettings& settings = PhysicsSettings::Get();
    bullet_->world.setGravity(ToBullet(settings.gravity));
    bullet_->world.getSolverInfo().m_numIterations = settings.solverIterations;
    // Bullet then refreshes the bounding boxes of active objects only during a step, so a static
    // body that is moved needs its box updated explicitly.
    bullet_->world.setForceUpdateAllAabbs(false);
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // These two callbacks are Bullet globals, not members of the world. They cover compound
    // against single shape and compound against compound.
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
    appliedMatrixVersion_ = settings.matrixVersion();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    EnsureBullet();
    return bullet_->world;
}

// Bodies leave Bullet first, while both they and the world still exist, because bodies_.clear()
// frees the collision objects the world points to. Only then is the world itself destroyed.
void PhysicsWorld::OnReset() {
    for (auto& body : bodies_) {
        RemoveFromBullet(*body);
        for (Collider* c : body->colliders) {
            c->body_ = nullptr;
            c->childIndex_ = -1;
        }
        // A trigger's rigidbody is merely the one it follows. The back link belongs to the Rigid
        // body, so it is cleared from there alone.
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
    movesPending_ = false;
    // The largest value stands for "never synced", so the next walk over the transforms is not
    // skipped as unchanged.
    syncedChangeCount_ = ~0ull;
    bullet_.reset();
    PhysicsSettings::Reset();
}

void PhysicsWorld::ForgetHistory() {
    if (!colliders_.empty() || !bodies_.empty()) return;
    touching_.clear();
    current_.clear();
    events_.clear();
    eventContacts_.clear();
    syncedChangeCount_ = ~0ull;
    bullet_.reset();
    EnsureBullet();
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
    // A collider may be queued more than once, so every copy goes. One left behind would be
    // dereferenced by ResolveOwnership after the component is gone.
    unresolved_.erase(std::remove(unresolved_.begin(), unresolved_.end(), &collider), unresolved_.end());
    Detach(collider);
    collider.appliedKey_.clear();
    PurgePairs(collider);
}

// Puts an empty-shaped body into Bullet at once, so that velocities and forces work before any
// collider joins. It needs bullet_ to exist, which Get() ensures. A Rigidbody that already has a
// body is ignored.
void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body_) return;
    PhysicsBody& body = NewBody(PhysicsBody::Kind::Rigid);
    body.rigidbody = &rigidbody;
    body.root = &rigidbody.transform();
    // The mass of 1 is a placeholder: Bullet treats a body built with zero mass as static.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &bullet_->emptyShape);
    auto object = std::make_unique<btRigidBody>(info);
    object->setUserPointer(&body);
    object->setSleepingThresholds(PhysicsSettings::Get().sleepLinearThreshold,
                                  PhysicsSettings::Get().sleepAngularThreshold);
    body.object = std::move(object);
    rigidbody.body_ = &body;
    // The pose and mass follow at the rebuild, once the colliders below have joined.
    body.object->setWorldTransform(PoseOf(*body.root));
    // Bullet holds the interpolation pose separately, and setWorldTransform leaves it at the
    // identity it was constructed with.
    body.rigid()->setInterpolationWorldTransform(body.object->getWorldTransform());
    body.rootVersion = body.root->version();
    ApplyRigidFields(body, true);
    AddToBullet(body);
    MarkDirty(body);
    // Colliders below may now belong to this Rigidbody instead of a static body or one further up,
    // so they all choose again.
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
            // The pointer must not outlive the Rigidbody. If no other one is found above, null
            // equals null in Resolve and the trigger keeps its body; otherwise it gets a new body
            // tied to the new owner.
            other->rigidbody = nullptr;
            unresolved_.push_back(other->colliders.front());
        }
    // Clearing the link before any collider is resolved makes FindOwner pass over this Rigidbody.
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
    // Fields go on after Flush, so they reach the body with its pending colliders already in
    // place.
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

// Removes in constant time by moving the last body into the gap. With five bodies, destroying
// index 1 moves the body at 4 into slot 1 and sets its index to 1. List order is therefore not
// stable.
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
    // This scan must come before the removal below, which discards the manifolds that tell who was
    // touching.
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

// Climbs from the collider's own object to the root and takes the first Rigidbody that has a body.
// One that is disabled has none, so the search goes on to its parents.
Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->body_) return rb;
    return nullptr;
}

// Unlinks the collider from its body. A Rigid body lives on with its other colliders and is
// rebuilt later; a static or trigger body has this one collider and is destroyed with it.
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

// Trigger status is tested before ownership: a trigger under a Rigidbody gets its own body that
// refers to the owner, and never joins the compound.
void PhysicsWorld::Resolve(Collider& collider) {
    Rigidbody* owner = FindOwner(collider);
    const auto kind = collider.isTrigger ? PhysicsBody::Kind::Trigger
                      : owner            ? PhysicsBody::Kind::Rigid
                                         : PhysicsBody::Kind::Static;
    // If kind and owner are unchanged the body is kept, which spares a rebuild when every collider
    // is asked to choose again.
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
        // Overlaps are still reported but push nothing, and disabling deactivation keeps the
        // trigger from falling asleep.
        body.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Zero mass makes this a static body for Bullet.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, &bullet_->emptyShape);
        body.object = std::make_unique<btRigidBody>(info);
    }
    body.object->setUserPointer(&body);
    MarkDirty(body);
}

void PhysicsWorld::ResolveOwnership() {
    if (ownershipDirty_) {
        ownershipDirty_ = false;
        // Overwriting the queue loses nothing, since queued colliders are also in colliders_.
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
    // Cleared before the loop, so a body marked during a rebuild is still seen by the next Flush.
    anyDirty_ = false;
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->dirty) Rebuild(*bodies_[i]);
}

// Returns the world-space box of the collider's shape after a full Sync. Without a body or shape
// it is a box of zero size at the collider's centre.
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
        // A child's frame is relative to the body, so the body pose is multiplied in first.
        compound.getChildShape(child)->getAabb(pose * compound.getChildTransform(child), lo, hi);
    } else {
        body->shape->getAabb(pose, lo, hi);
    }
    return {FromBullet(lo), FromBullet(hi)};
}

// Needs a Bullet world to exist. Bullet passes world gravity on to active bodies only, so the loop
// also reaches sleeping ones and wakes them. It goes by the applied fields, not by edits still
// waiting.
void PhysicsWorld::SetGravity(const Vector3& metresPerSecondSquared) {
    bullet_->world.setGravity(ToBullet(metresPerSecondSquared));
    for (auto& body : bodies_)
        if (body->kind == PhysicsBody::Kind::Rigid && body->applied.useGravity &&
            !body->applied.isKinematic) {
            body->rigid()->setGravity(ToBullet(metresPerSecondSquared));
            body->rigid()->activate(true);
        }
}

void PhysicsWorld::FixedStep(float dt) {
    if (!bullet_) return;
    Sync();
    if (bodies_.empty()) return;
    // The solver overwrites velocities, so the speeds before impact must be saved ahead of the
    // step.
    for (auto& body : bodies_)
        if (const btRigidBody* r = body->rigid()) body->velocityBeforeStep = r->getLinearVelocity();
    // Zero substeps makes Bullet advance by exactly dt in one go, without its own accumulator or
    // interpolation: 0.02 gives a single step of 0.02 s.
    bullet_->world.stepSimulation(dt, 0, dt);
    WriteBack();
    CollectContacts();
    DiffContacts();
    DispatchEvents();
}

} // namespace engine
