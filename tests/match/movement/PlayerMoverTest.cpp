#include "tests/match/movement/MotionScene.h"

#include <gtest/gtest.h>

using namespace engine;
using motiontest::CharacterRig;

namespace {

class PlayerMoverTest : public motiontest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        player = Player();
        mover = static_cast<floatfall::PlayerMover*>(player.mover);
        Steps(2);
        ASSERT_TRUE(player.agent->isOnNavMesh());
        ASSERT_TRUE(player.jump->isGrounded) << "the capsule touches the floor it stands on";
    }

    /// The walking vector the camera turns a drag along `screen` into, at the agent's speed.
    Vector3 Walk(const Vector2& screen) const {
        const Transform& view = camera->transform();
        return Normalized(view.forward() * screen.y + view.right() * screen.x) * player.agent->speed;
    }

    const Vector2 start{270.f, 300.f};
    CharacterRig player;
    floatfall::PlayerMover* mover = nullptr;
};

TEST_F(PlayerMoverTest, ShortAndLongDragsWalkAtFullSpeedAndOnlyLongOnesPullTheAnchor) {
    struct Case {
        Vector2 drag;
        Vector2 anchorAfter; // relative to where the finger went down
    };
    const Case cases[] = {
        {{0.f, 5.f}, {0.f, 0.f}},    // 25 px²: the anchor stays
        {{0.f, 20.f}, {0.f, -30.f}}, // pulled to 50 px behind the finger
        {{-20.f, 0.f}, {30.f, 0.f}},
    };
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        ScriptedInput::Press(start);
        Steps(1);
        EXPECT_EQ(player.animation(), 0) << "a finger just down does not walk";
        const Vector3 before = player.position();

        ScriptedInput::Move(start + c.drag);
        Steps(1);
        ExpectNear(mover->moveDirection, Walk(c.drag), "full speed along the camera's axes");
        ExpectNear(mover->fistPos, Vector3(start + c.anchorAfter, 0.f), "anchor");
        EXPECT_EQ(player.animation(), 1);
        const Vector3 step = player.position() - before;
        EXPECT_GT(glm::dot(Vector3(step.x, 0.f, step.z), Walk(c.drag)), 0.f) << "walked along the drag";
        EXPECT_NEAR(glm::dot(player.object->transform().forward(), Normalized(Vector3(step.x, 0.f, step.z))),
                    1.f, 1e-3f)
            << "the body faces the walk";

        // The finger holds still: a pulled anchor now lies 50 px behind it, in the same direction.
        Steps(1);
        ExpectNear(mover->moveDirection, Walk(c.drag), "same direction while held");
        if (c.anchorAfter != Vector2(0.f))
            ExpectNear(mover->fistPos, Vector3(start + c.drag - glm::normalize(c.drag) * 50.f, 0.f),
                       "50 px behind the held finger");

        ScriptedInput::Release();
        Steps(2);
        // Each case jumped on release; land again before the next one.
        ASSERT_TRUE(RunUntil([&] { return player.jump->isGrounded; }, 4.f));
    }
}

TEST_F(PlayerMoverTest, ADragBegunInTheWaitingRoomSteersFromItsAnchorOnceTheMatchStarts) {
    // The finger goes down while the match has not started: nothing walks, but the anchor is set.
    ScriptedInput::Press(start);
    Steps(1);
    EXPECT_TRUE(mover->touch);
    EXPECT_EQ(mover->fistPos, Vector3(start, 0.f));
    const Vector3 before = player.position();

    Play();
    ScriptedInput::Move(start + Vector2(30.f, 0.f));
    Steps(1);
    ExpectNear(mover->moveDirection, Walk({30.f, 0.f}), "steers from the waiting-room anchor");
    EXPECT_GT(player.position().x, before.x);
}

TEST_F(PlayerMoverTest, ReleaseJumpsAlongTheLastWalkAndTheNextTapJumpsStraightUp) {
    Play();
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(30.f, 0.f));
    Steps(1);
    ASSERT_EQ(player.animation(), 1);

    ScriptedInput::Release();
    Steps(1);
    // The jump of the release frame saw the walk; it switched the agent off, so the steering step
    // of that frame did nothing and the airborne player keeps its last vector.
    ExpectNear(player.jump->jump, Vector3(1.f / 3.f, 3.f, 0.f), "jump along the walk");
    EXPECT_FALSE(player.jump->isGrounded);
    EXPECT_FALSE(player.agent->enabled());
    ExpectNear(mover->moveDirection, Walk({1.f, 0.f}), "kept while airborne");

    ASSERT_TRUE(RunUntil([&] { return player.jump->isGrounded; }, 4.f));
    ASSERT_TRUE(player.agent->enabled()) << "landing hands the character back to its agent";
    Steps(1);
    EXPECT_EQ(player.animation(), 0) << "standing once landed with no finger down";

    // A tap: its first frame measures a zero drag, so its lift jumps straight up.
    ScriptedInput::Tap(start);
    Steps(2);
    EXPECT_FALSE(player.jump->isGrounded);
    EXPECT_EQ(player.jump->jump, Vector3(0.f, 3.f, 0.f));
    EXPECT_EQ(mover->moveDirection, Vector3(0.f));
}

TEST_F(PlayerMoverTest, ACancelledTouchKeepsTheDragAndTheLastDirection) {
    Play();
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(0.f, 30.f));
    Steps(1);
    const Vector3 walking = mover->moveDirection;

    ScriptedInput::Cancel();
    Steps(2);
    EXPECT_TRUE(mover->touch) << "only a lift ends the drag";
    EXPECT_EQ(mover->moveDirection, walking) << "no finger: the vector is kept";
    EXPECT_EQ(player.animation(), 0);
    EXPECT_TRUE(player.jump->isGrounded) << "a cancel is no release";
}

TEST_F(PlayerMoverTest, ASecondFingerNeitherSteersNorResetsTheDragButItsLiftJumps) {
    Play();
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(0.f, 30.f));
    Steps(1);
    const Vector3 forward = Walk({0.f, 1.f});

    ScriptedInput::Press({100.f, 800.f}, 1);
    Steps(1);
    ScriptedInput::Move({20.f, 500.f}, 1);
    Steps(1);
    ExpectNear(mover->moveDirection, forward, "still the first finger's drag");

    ScriptedInput::Release(1);
    Steps(1);
    EXPECT_FALSE(player.jump->isGrounded) << "lifting the second finger jumps";
    EXPECT_TRUE(mover->touch);
    EXPECT_NEAR(glm::dot(Normalized(Vector3(player.jump->jump.x, 0.f, player.jump->jump.z)),
                         Normalized(Vector3(forward.x, 0.f, forward.z))),
                1.f, 1e-4f);
}

TEST_F(PlayerMoverTest, NothingWalksOutsideAMatchOrWithTheAgentOff) {
    // Not playing: a drag arms the anchor but does not walk.
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(0.f, 40.f));
    Steps(1);
    EXPECT_EQ(mover->moveDirection, Vector3(0.f));
    EXPECT_EQ(player.animation(), 0);

    // Playing with the agent switched off (knocked back, say): the drag moves nothing.
    Play();
    player.agent->SetEnabled(false);
    ScriptedInput::Move(start + Vector2(0.f, 80.f));
    Steps(1);
    EXPECT_EQ(mover->moveDirection, Vector3(0.f));
}

} // namespace

namespace {

TEST_F(PlayerMoverTest, SwitchingTheMoverOffAndOnKeepsOneSteeringStepPerFrame) {
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    Play();
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(0.f, 30.f));
    Steps(1);
    const Vector3 before = player.position();
    Steps(1);
    const Vector3 step = player.position() - before;
    EXPECT_NEAR(glm::length(Vector2(step.x, step.z)),
                glm::length(Vector2(mover->moveDirection.x, mover->moveDirection.z)) * Dt, 1e-3f);
}

} // namespace
