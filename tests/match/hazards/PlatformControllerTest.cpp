#include "match/hazards/PlatformController.h"

#include "tests/match/movement/MotionScene.h"

#include "engine/core/Destroy.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using floatfall::PlatformController;
using motiontest::CharacterRig;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::GameState;

namespace {

/// Two 4 × 4 platforms side by side, touching at x = 0, with the sinking controller and default
/// timings (10 s before each shake, 2 s of shaking); the left one sinks first. The player stands
/// on the left platform only, a second character straddles the seam with its feet just right of
/// it, and a third stands on the right platform. All three are steered by touch, so none wanders
/// off on its own.
class PlatformControllerTest : public motiontest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        engine::DestroyImmediate(floor);
        left = Platform("Left", {-2.f, 0.f, 0.f}, {4.f, 0.5f, 4.f});
        right = Platform("Right", {2.f, 0.f, 0.f}, {4.f, 0.5f, 4.f});
        engine::GameObject* arena = engine::GameObject::Create("Arena");
        auto* surface = arena->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1 << PlatformLayer;
        surface->agentRadius = 0.3f;
        controller = arena->AddComponent<PlatformController>();
        controller->navMeshBuilder = surface;
        controller->platforms = {left, right};

        game = MatchController(floatfall::MapData::Type::Square);
        player = Player({-2.f, 0.f, 0.f});
        straddler = Player({0.1f, 0.f, 1.f});
        rightBot = Player({2.f, 0.f, -1.f});
        game->player = player.object;
        for (const CharacterRig* rig : {&player, &straddler, &rightBot})
            game->characters.emplace_back(rig->object);
        Steps(5);
        Play();
        EventDispatcher::Instance().Dispatch(EventKey::MANAGER_STARTGAME);
    }
    /// Runs until `seconds` after the match start.
    void RunTo(float seconds) {
        while (elapsed + Dt / 2 < seconds) {
            Steps(1);
            elapsed += Dt;
        }
    }
    static bool Shaking(engine::GameObject* p) { return engine::Tweens::IsTweening(*p); }
    static bool ColliderOn(engine::GameObject* p) {
        return p->GetComponent<engine::BoxCollider>()->enabled();
    }
    static bool OnMesh(const engine::Vector3& p) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(p, hit, 0.3f, engine::NavMesh::AllAreas);
    }

    float elapsed = 0.f;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    PlatformController* controller = nullptr;
    floatfall::Game* game = nullptr;
    CharacterRig player, straddler, rightBot;
};

TEST_F(PlatformControllerTest, EachPlatformShakesSinksAndGoesInTurn) {
    // The mesh was built on start over both platforms.
    EXPECT_TRUE(OnMesh({-2.f, 0.f, 0.f}));
    EXPECT_TRUE(OnMesh({2.f, 0.f, 0.f}));

    RunTo(9.9f);
    EXPECT_FALSE(Shaking(left));
    RunTo(10.1f);
    EXPECT_TRUE(Shaking(left));
    RunTo(11.9f);
    EXPECT_TRUE(ColliderOn(left));
    // Sinking from 12 s: no collider, heading down to -5 over three seconds.
    RunTo(12.1f);
    EXPECT_FALSE(ColliderOn(left));
    EXPECT_LT(left->transform().localPosition().y, -0.25f);
    RunTo(12.4f);
    EXPECT_TRUE(left->activeSelf());
    // Gone at 12.5 s, and the mesh no longer offers it.
    RunTo(12.6f);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(OnMesh({-2.f, 0.f, 0.f}));
    EXPECT_TRUE(OnMesh({2.f, 0.f, 0.f}));

    // The next one waits its own 10 s from there.
    RunTo(22.4f);
    EXPECT_FALSE(Shaking(right));
    RunTo(22.6f);
    EXPECT_TRUE(Shaking(right));
    RunTo(24.6f);
    EXPECT_FALSE(ColliderOn(right));
    RunTo(25.3f);
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(PlatformControllerTest, OnlyCharactersWithNothingBeneathLoseTheirGround) {
    RunTo(11.9f);
    ASSERT_TRUE(player.agent->enabled());
    RunTo(12.1f);
    // The player stood on the sinking platform alone: its agent is off and it falls.
    EXPECT_FALSE(player.agent->enabled());
    // The bot across the seam still has the other platform under its centre.
    EXPECT_TRUE(straddler.agent->enabled());
    EXPECT_TRUE(rightBot.agent->enabled());
    RunTo(13.f);
    EXPECT_LT(player.position().y, -0.5f);
    EXPECT_GT(straddler.position().y, -0.1f);
}

TEST_F(PlatformControllerTest, TheEndOfTheMatchStopsItWhereItIs) {
    for (EventKey end : {EventKey::MANAGER_WIN, EventKey::MANAGER_LOSE}) {
        SetUp();
        // Mid-shake: the shake finishes, nothing sinks afterwards.
        RunTo(11.f);
        EventDispatcher::Instance().Dispatch(end);
        RunTo(30.f);
        EXPECT_TRUE(left->activeSelf());
        EXPECT_TRUE(ColliderOn(left));
        EXPECT_FLOAT_EQ(left->transform().localPosition().y, -0.25f);
        EXPECT_TRUE(right->activeSelf());
        TearDown();
        elapsed = 0.f;
    }
}

TEST_F(PlatformControllerTest, AnEmptiedListSinksNothing) {
    controller->platforms.clear();
    EventDispatcher::Instance().Dispatch(EventKey::MANAGER_STARTGAME);
    RunTo(30.f);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(player.agent->enabled());
}

} // namespace
