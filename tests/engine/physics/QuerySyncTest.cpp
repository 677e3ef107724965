#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Queries bring the world up to date only with what changed since the last one; these make sure
// that nothing changed between two queries of one step is missed.
class QuerySync : public physicstest::PhysicsTest {};

TEST_F(QuerySync, EveryMoveBetweenQueriesIsSeen) {
    BoxCollider* platform = Box("Platform", {0.f, -1.f, 0.f}, {3.f, 0.5f, 3.f});
    GameObject* holder = GameObject::Create("Holder");
    BoxCollider* child = Box("Child", {0.f, -1.f, 20.f}, {1.f, 0.5f, 1.f});
    child->transform().SetParent(&holder->transform());
    Steps(1);

    const struct {
        Vector3 platform;
        Vector3 holder;
    } moves[] = {{{10.f, -1.f, 0.f}, {0.f, 0.f, 0.f}},
                 {{10.f, -1.f, 0.f}, {5.f, 0.f, 0.f}},
                 {{0.f, -1.f, 0.f}, {5.f, 0.f, 0.f}}};
    for (const auto& m : moves) {
        platform->transform().SetPosition(m.platform);
        holder->transform().SetPosition(m.holder);
        // Where each one is now, and not where it was.
        EXPECT_TRUE(Physics::Raycast(m.platform + Vector3(0.f, 1.f, 0.f), Vec3::down, 5.f));
        EXPECT_TRUE(Physics::Raycast(m.holder + Vector3(0.f, 1.f, 20.f), Vec3::down, 5.f));
        EXPECT_FALSE(Physics::Raycast(m.platform + Vector3(0.f, 1.f, 6.f), Vec3::down, 5.f));
    }
}

TEST_F(QuerySync, TriggerRidingAKinematicMoveIsWhereTheMoveTookIt) {
    GameObject* bar = GameObject::Create("Bar");
    auto* body = bar->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* trigger = bar->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    Steps(1);
    // A query first, so the world counts as up to date; then the move waits for the next step.
    EXPECT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, Vec3::down, 10.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));

    body->MovePosition({1.5f, 0.f, 0.f});
    EXPECT_TRUE(Physics::Raycast({1.5f, 5.f, 0.f}, Vec3::down, 10.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, Vec3::down, 10.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide));
}

} // namespace
