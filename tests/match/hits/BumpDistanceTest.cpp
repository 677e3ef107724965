/*
 * Measures how far a bot from the shipped prefab slides when another one bumps it. The fixture
 * builds the deck and its mesh first, sets two bots on it and lets them settle. The test then
 * hands one bot's hit component a contact and compares its position two seconds later. Event
 * listeners are cleared before and after each test because the dispatcher is shared between them.
 */
#include "match/hits/TakeHit.h"
#include "match/jumping/CharacterJump.h"

#include "framework/events/EventDispatcher.h"
#include "tests/support/EngineTest.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"

#include <glm/geometric.hpp>

using namespace floatfall;

namespace {

constexpr float FrameStep = 0.02f; // one physics step per frame

/// Two shipped bots standing side by side on a wide deck.
class BumpDistanceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        engine::GameObject* deck = engine::GameObject::Create("Deck");
        deck->SetTag("Ground");
        deck->SetLayer(8);
        deck->transform().SetPosition({0.f, -0.5f, 0.f});
        deck->AddComponent<engine::BoxCollider>()->size = {40.f, 1.f, 40.f};
        auto* surface = deck->AddComponent<engine::NavMeshSurface>();
        // The mask holds one bit per layer, so 1 << 8 selects layer 8 alone. It must match the
        // deck's SetLayer call, or the mesh is built without the deck.
        surface->layerMask = 1 << 8;
        surface->BuildNavMesh();
        const auto* prefab = engine::Resources::Load<engine::GameObject>("Prefabs/Bot/Bot");
        ASSERT_NE(prefab, nullptr);
        bumped = engine::Instantiate(*prefab, engine::InstantiateDesc{});
        bumper = engine::Instantiate(*prefab, engine::InstantiateDesc{});
        bumped->transform().SetPosition({0.f, 0.1f, 0.f});
        bumper->transform().SetPosition({-3.f, 0.1f, 0.f});
        bumped->SetActive(true);
        bumper->SetActive(true);
        // 30 steps of 0.02 s give the bots 0.6 s to drop from y = 0.1 to the deck's top at -0.5 +
        // 0.5 = 0.
        Frames(30, FrameStep);
        ASSERT_TRUE(bumped->GetComponent<CharacterJump>()->isGrounded);
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    engine::GameObject* bumped = nullptr;
    engine::GameObject* bumper = nullptr;
};

TEST_F(BumpDistanceTest, ABotBumpedByAnotherSlidesAboutAMetre) {
    // The contact as the physics world reports it when the bumper walks into the bot from -x.
    engine::Collision contact;
    // The bots stand 3 m apart and never really touch, so the contact is filled in by hand. The
    // bumper's place at x = -3 makes +x the way out.
    contact.gameObject = bumper;
    contact.transform = &bumper->transform();
    contact.collider = bumper->GetComponent<engine::Collider>();
    const engine::Vector3 start = bumped->transform().position();
    bumped->GetComponent<TakeHit>()->OnCollisionEnter(contact);
    Frames(100, FrameStep);
    const engine::Vector3 moved = bumped->transform().position() - start;
    EXPECT_GT(moved.x, 0.7f) << "pushed away from the bumper";
    EXPECT_LT(moved.x, 1.5f);
    EXPECT_NEAR(moved.z, 0.f, 0.1f);
    EXPECT_TRUE(bumped->GetComponent<engine::NavMeshAgent>()->enabled()) << "recovered on the deck";
}

} // namespace
