#include "tests/match/movement/MotionScene.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

using namespace engine;
using floatfall::EnemyMover;
using motiontest::CharacterRig;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

namespace {

/// Notes in Update, before the frame's routines run, whether the bot had finished its walk.
class WalkProbe : public Behaviour {
public:
    EnemyMover* mover = nullptr;
    bool ended = false;
    Vector3 destination{0.f};
    void Update() override {
        ended = mover->HasEndMove();
        destination = mover->agent->destination();
    }
};

class EnemyMoverTest : public motiontest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        bot = Bot("Bot", {4.f, 0.f, 4.f});
        mover = static_cast<EnemyMover*>(bot.mover);
        Steps(2);
        ASSERT_TRUE(bot.jump->isGrounded);
    }
    static void StartMatch() { EventDispatcher::Instance().Dispatch(EventKey::MANAGER_STARTGAME); }

    CharacterRig bot;
    EnemyMover* mover = nullptr;
};

TEST_F(EnemyMoverTest, StandsStillUntilTheMatchStartsThenWalksAndIdles) {
    const Vector3 spawn = bot.position();
    Steps(150);
    EXPECT_FALSE(bot.agent->hasPath());
    EXPECT_NEAR(Distance(bot.position(), spawn), 0.f, 1e-4f);

    bot.animator->SetFloat("Idle", -1.f);
    StartMatch();
    ASSERT_TRUE(RunUntil([&] { return bot.animation() == 1; }, 2.5f)) << "walks within the first wait";
    EXPECT_TRUE(bot.agent->hasPath() || bot.agent->pathPending());

    ASSERT_TRUE(RunUntil([&] { return bot.animation() == 0; }, 15.f)) << "arrives and idles";
    EXPECT_TRUE(mover->HasEndMove());
    EXPECT_GT(Distance(bot.position(), spawn), 0.5f);
    const float idle = bot.animator->GetFloat("Idle");
    EXPECT_GE(idle, 0.f);
    EXPECT_LE(idle, 1.f);
}

TEST_F(EnemyMoverTest, PicksANewDestinationOnlyOnceTheWalkHasEnded) {
    // A second island out of reach: many random points lie over the water between the two, so the
    // bot often walks only to the closest reachable point.
    Platform("Island", {30.f, 0.f, 0.f}, {6.f, 0.5f, 6.f});
    ASSERT_TRUE(floor->GetComponent<NavMeshSurface>()->BuildNavMesh());
    Steps(1);
    auto* probe = GameObject::Create("Probe")->AddComponent<WalkProbe>();
    probe->mover = mover;

    StartMatch();
    int destinations = 0;
    for (int frame = 0; frame < 30 * 50; ++frame) {
        Steps(1);
        if (bot.agent->destination() == probe->destination) continue;
        ++destinations;
        ASSERT_TRUE(probe->ended) << "destination " << destinations << " chosen mid-walk";
    }
    EXPECT_GE(destinations, 3);
}

TEST_F(EnemyMoverTest, AfterTheMatchStopsNoNewDestinationsAndTheAnimationStays) {
    floatfall::Game* game = MatchController(floatfall::MapData::Type::Circle);
    StartMatch();
    ASSERT_TRUE(RunUntil([&] { return bot.animation() == 1; }, 2.5f));

    // The player lost and no one else is alive in the list: the match controller reports a stop.
    root->SetState(tarvix::common::GameState::Lose);
    ASSERT_TRUE(game->IsStop());
    const Vector3 destination = bot.agent->destination();
    Steps(20 * 50);
    EXPECT_EQ(bot.agent->destination(), destination);
    EXPECT_EQ(bot.animation(), 1) << "the finished walk no longer resets the animation";
    EXPECT_TRUE(mover->HasEndMove());
}

TEST_F(EnemyMoverTest, LosesItsAgentOnlyWhenNoPlatformIsLeftBelow) {
    // A bot on a small platform of its own, away from the floor.
    GameObject* ledge = Platform("Ledge", {0.f, 3.f, 20.f}, {3.f, 0.5f, 3.f});
    ASSERT_TRUE(floor->GetComponent<NavMeshSurface>()->BuildNavMesh());
    CharacterRig other = Bot("Other", {0.f, 3.f, 20.f});
    Steps(2);
    ASSERT_TRUE(other.agent->isOnNavMesh());

    // The floor under the first bot and the ledge under the other: both keep their agents.
    mover->CheckOnGround();
    other.mover->CheckOnGround();
    EXPECT_TRUE(bot.agent->enabled());
    EXPECT_TRUE(other.agent->enabled());

    // The ledge sinks away (its collider is off): only the bot that stood on it falls.
    ledge->GetComponent<BoxCollider>()->SetEnabled(false);
    mover->CheckOnGround();
    other.mover->CheckOnGround();
    EXPECT_TRUE(bot.agent->enabled());
    EXPECT_FALSE(other.agent->enabled());
    Steps(25);
    EXPECT_LT(other.position().y, 2.f);
}

TEST_F(EnemyMoverTest, IdleBotsTurnAlongTheCircleAboutTheCentre) {
    CharacterRig north = Bot("North", {0.f, 0.f, -3.f});
    Steps(100);
    // At (0, 0, -3) the circle's tangent is (z, 0, -x) / r = (-1, 0, 0).
    const Vector3 forward = north.object->transform().forward();
    EXPECT_NEAR(forward.x, -1.f, 1e-2f);
    EXPECT_NEAR(forward.z, 0.f, 1e-2f);
}

TEST_F(EnemyMoverTest, RandomNavmeshLocationLandsNearARandomTargetOrGivesZero) {
    for (int seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        const Vector3 target = mover->GetRandomTarget();
        EXPECT_GE(target.x, -5.5f);
        EXPECT_LE(target.x, -2.4f);
        EXPECT_GE(target.z, -5.5f);
        EXPECT_LE(target.z, -2.4f);
        EXPECT_EQ(target.y, 0.f);
    }
    // From (4, 0, 4) every target lies on the floor: the mesh point is right below it.
    Random::InitState(7);
    const Vector3 target = mover->GetRandomTarget();
    Random::InitState(7);
    const Vector3 found = mover->RandomNavmeshLocation(1.f);
    const Vector3 expected = bot.position() + target;
    EXPECT_NEAR(found.x, expected.x, 0.05f);
    EXPECT_NEAR(found.z, expected.z, 0.05f);
    // From the floor's corner every target lies off it, out of a short reach.
    bot.agent->SetEnabled(false);
    bot.object->transform().SetPosition({-9.f, 0.f, -9.f});
    EXPECT_EQ(mover->RandomNavmeshLocation(0.5f), Vector3(0.f));
}

} // namespace
