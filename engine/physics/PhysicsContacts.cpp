/*
 * Turns Bullet's contact manifolds into enter and exit events and hands them to the components on
 * both sides. FixedStep calls CollectContacts, DiffContacts and DispatchEvents in that order after
 * the simulation: the first lists the pairs touching now in current_, the second compares them
 * with touching_ from the step before and fills events_ and eventContacts_, and the third runs the
 * callbacks. Pairs and events name colliders by handle, because callbacks may destroy them between
 * one delivery and the next.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using bullet::FromBullet;

namespace {

// Bullet keeps contact points with a small positive distance while shapes are merely close, so a
// manifold with points need not mean overlap. One point at distance 0 or below is enough.
bool Overlapping(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0.f) return true;
    return false;
}

} // namespace

const std::string& Collision::tag() const {
    // The return type is a reference, so the case without an object needs a string that outlives
    // the call.
    static const std::string none;
    return gameObject ? gameObject->tag() : none;
}

// The result is the same with a and b swapped. A trigger without an owner has a null rigidbody as
// well, so it does not meet static colliders either.
bool PhysicsWorld::BodiesMeet(const PhysicsBody& a, const PhysicsBody& b) {
    // Two static colliders never meet; neither do two parts of one Rigidbody.
    if (!a.rigidbody && !b.rigidbody) return false;
    if (a.rigidbody == b.rigidbody) return false;
    // Both sides must agree: with a.meetMask 0b0001 and b.layerBits 0b0010 the first test gives 0
    // and the pair is dropped, whatever b's mask says.
    return (a.meetMask & b.layerBits) != 0 && (b.meetMask & a.layerBits) != 0;
}

void PhysicsWorld::CollectContacts() {
    current_.clear();
    btDispatcher& dispatcher = *bulletWorld().getDispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold lives as long as the bounding boxes overlap, even with no contact left in it.
        if (manifold->getNumContacts() == 0) continue;
        const PhysicsBody* bodyA = BodyOf(manifold->getBody0());
        const PhysicsBody* bodyB = BodyOf(manifold->getBody1());
        if (!bodyA || !bodyB) continue;
        const bool trigger =
            bodyA->kind == PhysicsBody::Kind::Trigger || bodyB->kind == PhysicsBody::Kind::Trigger;
        // Solid contacts count from Bullet's contact margin on; triggers only once shapes overlap.
        if (trigger && !Overlapping(*manifold)) continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        // The child index of the first point picks the collider for the whole manifold.
        const Collider* a = bodyA->ColliderAt(first.m_index0);
        const Collider* b = bodyB->ColliderAt(first.m_index1);
        if (!a || !b || a == b) continue;
        TouchingPair pair;
        pair.trigger = trigger;
        pair.manifold = manifold;
        // Ordering by instance ID gives a pair one key whichever body Bullet lists first: IDs 12
        // and 7 become lowId 7 and highId 12. lowIsBody0 keeps the way back to Bullet's order,
        // which AddEventContacts needs for the normals and velocities.
        pair.lowIsBody0 = a->GetInstanceID() < b->GetInstanceID();
        const Collider* low = pair.lowIsBody0 ? a : b;
        const Collider* high = pair.lowIsBody0 ? b : a;
        pair.lowId = low->GetInstanceID();
        pair.highId = high->GetInstanceID();
        pair.low = low->handle();
        pair.high = high->handle();
        current_.push_back(pair);
    }
    // DiffContacts walks this list and touching_ side by side, so both must be in the same order.
    // Sorting also puts the manifolds of one pair next to each other.
    std::sort(current_.begin(), current_.end());
}

// Merges two sorted lists. With current_ holding pairs A and B and touching_ holding B and C, A
// gives an enter event, B gives nothing and C gives an exit event.
void PhysicsWorld::DiffContacts() {
    events_.clear();
    eventContacts_.clear();
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < touching_.size()) {
        // True when the next current pair has no partner in touching_. If neither this nor
        // takeTouching holds, both lists stand at the same pair.
        const bool takeCurrent = j == touching_.size() || (i < current_.size() && current_[i] < touching_[j]);
        const bool takeTouching =
            i == current_.size() || (j < touching_.size() && touching_[j] < current_[i]);
        if (takeCurrent) {
            ContactEvent event;
            event.type = current_[i].trigger ? EventType::TriggerEnter : EventType::CollisionEnter;
            event.first = current_[i].low;
            event.second = current_[i].high;
            // The event refers to its contacts by position and count, which stay right when
            // eventContacts_ grows and moves its elements.
            event.contactBegin = static_cast<std::uint32_t>(eventContacts_.size());
            const std::size_t begin = i;
            // A pair can have several manifolds; they are folded into one event.
            while (i < current_.size() && current_[i].SameKey(current_[begin])) {
                if (!current_[begin].trigger) AddEventContacts(current_[i], event);
                ++i;
            }
            event.contactCount = static_cast<std::uint32_t>(eventContacts_.size()) - event.contactBegin;
            events_.push_back(event);
        } else if (takeTouching) {
            // The pair is gone from current_, so the type and handles come from the remembered
            // entry, and no contacts are added.
            ContactEvent event;
            event.type = touching_[j].trigger ? EventType::TriggerExit : EventType::CollisionExit;
            event.first = touching_[j].low;
            event.second = touching_[j].high;
            events_.push_back(event);
            ++j;
        } else {
            // Still touching: skip every manifold of the pair.
            const std::size_t begin = i;
            while (i < current_.size() && current_[i].SameKey(current_[begin]))
                ++i;
            // touching_ holds one entry per pair, so a single step is enough here.
            ++j;
        }
    }
    // What touches now, once per pair, becomes the state the next step is compared with.
    touching_.clear();
    for (std::size_t k = 0; k < current_.size(); ++k)
        if (k == 0 || !current_[k].SameKey(current_[k - 1])) {
            touching_.push_back(current_[k]);
            // Bullet owns the manifold and may free or reuse it before the next comparison, so the
            // pointer is not kept.
            touching_.back().manifold = nullptr;
        }
}

// Appends one manifold's points to eventContacts_ and adds their impulses to the event. It reads
// the live manifold, so it must run in the step that collected the pair.
void PhysicsWorld::AddEventContacts(const TouchingPair& pair, ContactEvent& event) {
    const btPersistentManifold& manifold = *pair.manifold;
    const PhysicsBody* body0 = BodyOf(manifold.getBody0());
    const PhysicsBody* body1 = BodyOf(manifold.getBody1());
    auto* low = static_cast<Collider*>(Object::Resolve(pair.low));
    auto* high = static_cast<Collider*>(Object::Resolve(pair.high));
    // Bullet's normal points from body 1 to body 0; the event is told from the low collider's side.
    const float towardsLow = pair.lowIsBody0 ? 1.f : -1.f;
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& p = manifold.getContactPoint(k);
        ContactPoint contact;
        // The two surfaces are a little apart or inside each other; the point reported lies
        // midway.
        contact.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBullet(p.m_normalWorldOnB) * towardsLow;
        contact.separation = p.getDistance();
        contact.thisCollider = low;
        contact.otherCollider = high;
        eventContacts_.push_back(contact);
        // This sums the impulse along the normals; friction is not part of it.
        event.impulse += contact.normal * p.getAppliedImpulse();
    }
    const PhysicsBody* lowBody = pair.lowIsBody0 ? body0 : body1;
    const PhysicsBody* highBody = pair.lowIsBody0 ? body1 : body0;
    // The solver has already changed the velocities by now, so the ones FixedStep saved before the
    // step are used. A resting low body and a high body falling at 5 m/s give (0, -5, 0).
    event.relativeVelocity = FromBullet(highBody->velocityBeforeStep - lowBody->velocityBeforeStep);
}

void PhysicsWorld::DispatchEvents() {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Copied, because a callback that leads to OnReset clears events_.
        const ContactEvent event = events_[i];
        // Earlier callbacks may have destroyed or switched off either side.
        auto* first = static_cast<Collider*>(Object::Resolve(event.first));
        auto* second = static_cast<Collider*>(Object::Resolve(event.second));
        if (!first || !second || !first->body_ || !second->body_) continue;
        Deliver(*first, *second, event, true);
        // The first delivery ran callbacks, so neither pointer can be relied on any more.
        first = static_cast<Collider*>(Object::Resolve(event.first));
        second = static_cast<Collider*>(Object::Resolve(event.second));
        if (!first || !second || !first->body_ || !second->body_) continue;
        Deliver(*second, *first, event, false);
    }
}

// Fills the shared collision_ as seen from self, then calls the components of up to two objects.
// Trigger events leave collision_ alone and pass just the other collider.
void PhysicsWorld::Deliver(Collider& self, Collider& other, const ContactEvent& event, bool selfIsFirst) {
    const bool collision = event.type == EventType::CollisionEnter || event.type == EventType::CollisionExit;
    if (collision) {
        collision_.collider = &other;
        collision_.gameObject = &other.gameObject();
        collision_.transform = &other.transform();
        collision_.rigidbody = other.body_->rigidbody;
        // The event is stored from the first collider's side; the second sees it mirrored, so an
        // impulse of (0, 3, 0) reaches it as (0, -3, 0).
        const float sign = selfIsFirst ? 1.f : -1.f;
        collision_.relativeVelocity = event.relativeVelocity * sign;
        collision_.impulse = event.impulse * sign;
        collision_.contacts.clear();
        for (std::uint32_t k = 0; k < event.contactCount; ++k) {
            ContactPoint contact = eventContacts_[event.contactBegin + k];
            if (!selfIsFirst) {
                contact.normal = -contact.normal;
                std::swap(contact.thisCollider, contact.otherCollider);
            }
            collision_.contacts.push_back(contact);
        }
    }
    // From the first callback on, other may be gone, so it is found again through its handle.
    const ObjectHandle otherHandle = other.handle();
    // The collider's object hears it, and the Rigidbody's object when that is another one.
    ObjectHandle targets[2] = {self.gameObject().handle(), {}};
    if (Rigidbody* rb = self.body_->rigidbody; rb && &rb->gameObject() != &self.gameObject())
        targets[1] = rb->gameObject().handle();
    for (const ObjectHandle& target : targets) {
        auto* object = static_cast<GameObject*>(Object::Resolve(target));
        if (!object) continue;
        // Callbacks may add or remove components, which would upset a loop over the object's own
        // list, so the handles are gathered first.
        receivers_.clear();
        for (const auto& component : object->components())
            receivers_.push_back(component->handle());
        for (std::size_t k = 0; k < receivers_.size(); ++k) {
            auto* component = static_cast<Component*>(Object::Resolve(receivers_[k]));
            auto* otherCollider = static_cast<Collider*>(Object::Resolve(otherHandle));
            // Checked before each call, since an earlier receiver may have destroyed the collider
            // or disabled this component.
            if (!component || !otherCollider || !component->isActiveAndEnabled()) continue;
            switch (event.type) {
            case EventType::CollisionEnter:
                component->OnCollisionEnter(collision_);
                break;
            case EventType::CollisionExit:
                component->OnCollisionExit(collision_);
                break;
            case EventType::TriggerEnter:
                component->OnTriggerEnter(*otherCollider);
                break;
            case EventType::TriggerExit:
                component->OnTriggerExit(*otherCollider);
                break;
            }
        }
    }
}

// Forgets the collider's remembered pairs: no exit event follows for them, and a pair found
// touching later counts as new. remove_if keeps the order of the rest, which DiffContacts depends
// on.
void PhysicsWorld::PurgePairs(const Collider& collider) {
    const std::uint64_t id = collider.GetInstanceID();
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [id](const TouchingPair& p) { return p.lowId == id || p.highId == id; }),
                    touching_.end());
}

} // namespace engine
