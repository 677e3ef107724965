/*
 * Supplies the shared scene kit for the physics tests: a component that turns contact callbacks
 * into readable strings, and a fixture that creates boxes, capsule characters and balls and
 * advances time in fixed steps. A test builds objects, hangs a ContactRecorder on one with Add,
 * calls Steps and then reads the events in the order they arrived. The helpers return the
 * component a test usually goes on to adjust, and its owner is reached through gameObject().
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

/// Writes down every contact callback its object receives, in order.
class ContactRecorder : public engine::Behaviour {
public:
    std::vector<std::string> events; // "CollisionEnter Ground", "TriggerExit Blade"...
    std::function<void(const engine::Collision&)> onCollisionEnter;
    // Overwritten by each enter. It may point at an object that has since been destroyed, so read
    // it only while the other side still exists.
    engine::Collision lastEnter;

    // Matches whole strings, so the kind and the object's name must both be exact; each match adds
    // 1.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events)
            n += e == event;
        return n;
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("CollisionEnter " + c.gameObject->name());
        lastEnter = c;
        // Runs last because the hook may destroy the other object: the name and the copy are taken
        // while c is still valid.
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        events.push_back("CollisionExit " + c.gameObject->name());
    }
    void OnTriggerEnter(engine::Collider& other) override {
        events.push_back("TriggerEnter " + other.gameObject().name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        events.push_back("TriggerExit " + other.gameObject().name());
    }
};

/// Small scenes at the physics step: one frame is exactly one fixed step of 0.02 s.
class PhysicsTest : public testsupport::EngineTest {
protected:
    static constexpr float Step = 0.02f;

    // 50 steps are one second of simulated time.
    void Steps(int count) { Frames(count, Step); }

    /// A static box (no Rigidbody) centred at `position`.
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position,
                             const engine::Vector3& size, const std::string& tag = "Untagged") {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(position);
        o->SetTag(tag);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }

    /// An upright character: capsule of radius 0.5 and height 2 standing on `feet`, rotation frozen.
    engine::Rigidbody* Character(const std::string& name, const engine::Vector3& feet, int layer = 11) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(feet);
        o->SetTag("Player");
        o->SetLayer(layer);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        // Lifts the capsule by half its height of 2, so its lowest point is at the object's origin
        // and the transform's position means the feet.
        capsule->center = {0.f, 1.f, 0.f};
        auto* body = o->AddComponent<engine::Rigidbody>();
        // Without this a pushed capsule could tip over.
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        return body;
    }

    /// A dynamic sphere of radius 0.5 at `position`.
    engine::Rigidbody* Ball(const std::string& name, const engine::Vector3& position, float mass = 1.f) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<engine::SphereCollider>();
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->mass = mass;
        return body;
    }

    // Takes a component and adds to its owner, so the pointers returned by Box, Character and Ball
    // can be passed straight in.
    template <class T> static T* Add(engine::Component* on) { return on->gameObject().AddComponent<T>(); }
};

} // namespace physicstest
