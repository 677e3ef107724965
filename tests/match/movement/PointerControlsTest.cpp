// The steering and jump triggers of a build played with a mouse or a keyboard: the primary pointer
// button instead of touch 0, the Space key, and a quick swipe.
#include "tests/match/movement/MotionScene.h"

#include "match/jumping/PlayerJump.h"

#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using motiontest::CharacterRig;

namespace {

/// Calls `step` in every frame's update, as a component that drives the player would.
class Driver : public Behaviour {
public:
    std::function<void()> step;
    void Update() override {
        if (step) step();
    }
};

class PointerControlsTest : public motiontest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        player = Player();
        mover = static_cast<floatfall::PlayerMover*>(player.mover);
        jump = static_cast<floatfall::PlayerJump*>(player.jump);
        driver = GameObject::Create("Driver")->AddComponent<Driver>();
        Steps(2);
        ASSERT_TRUE(player.jump->isGrounded);
        // The game state stays None: the touch routines of the player do nothing, only the driver.
    }
    Vector3 Walk(const Vector2& screen) const {
        const Transform& view = camera->transform();
        return Normalized(view.forward() * screen.y + view.right() * screen.x) * player.agent->speed;
    }
    float Flat(const Vector3& v) const { return Magnitude(Vector3(v.x, 0.f, v.z)); }

    const Vector2 start{270.f, 300.f};
    CharacterRig player;
    floatfall::PlayerMover* mover = nullptr;
    floatfall::PlayerJump* jump = nullptr;
    Driver* driver = nullptr;
};

TEST_F(PointerControlsTest, EditorMovingSteersWithThePointerButton) {
    driver->step = [&] { mover->EditorMoving(); };
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(0.f, 20.f));
    const Vector3 before = player.position();
    Steps(5);
    ExpectNear(mover->moveDirection, Walk({0.f, 20.f}), "full speed along the drag");
    EXPECT_GT(glm::dot(player.position() - before, Walk({0.f, 20.f})), 0.f);
    EXPECT_EQ(player.animation(), 1);
    ScriptedInput::Release();
    Steps(1);
    ExpectNear(mover->moveDirection, Vector3(0.f), "the release stops the walk");
    EXPECT_EQ(player.animation(), 0);
}

TEST_F(PointerControlsTest, AlwaysMoveWalksOnForHalfASecondAfterTheRelease) {
    driver->step = [&] { mover->AlwaysMove(); };
    ScriptedInput::Press(start);
    Steps(1);
    ScriptedInput::Move(start + Vector2(20.f, 0.f));
    Steps(3);
    ScriptedInput::Release();
    Steps(1);
    EXPECT_NE(mover->direction, Vector3(0.f));
    const Vector3 released = player.position();
    Steps(10); // 0.2 s
    EXPECT_GT(Flat(player.position() - released), 0.5f) << "still walking along the last drag";
    EXPECT_NE(mover->direction, Vector3(0.f));
    Steps(20); // past 0.5 s
    EXPECT_EQ(mover->direction, Vector3(0.f));
    EXPECT_EQ(player.animation(), 0);
    const Vector3 stopped = player.position();
    Steps(10);
    EXPECT_LT(Flat(player.position() - stopped), 0.05f);
}

TEST_F(PointerControlsTest, EditorJumpJumpsOnTheSpaceKeyAndOnThePointerRelease) {
    driver->step = [&] { jump->EditorJump(); };
    ScriptedInput::TapKey(KeyCode::Space);
    Steps(1);
    EXPECT_FALSE(jump->isGrounded) << "Space";
    ASSERT_TRUE(RunUntil([&] { return jump->isGrounded; }, 3.f));
    ScriptedInput::Press(start);
    Steps(1);
    EXPECT_TRUE(jump->isGrounded) << "a press alone does not jump";
    ScriptedInput::Release();
    Steps(1);
    EXPECT_FALSE(jump->isGrounded) << "the release";
}

TEST_F(PointerControlsTest, JumpAlongASwipeGoesTwoThirdsOfAUnitAlongTheCameraOrStraightUp) {
    const Transform& view = camera->transform();
    jump->Jump(Vector3(0.f, 100.f, 0.f));
    ExpectNear(jump->jump, Vector3(view.forward().x * 2.f / 3.f, 3.f, view.forward().z * 2.f / 3.f),
               "up the screen: along the camera's forward axis");
    ASSERT_TRUE(RunUntil([&] { return jump->isGrounded; }, 3.f));
    jump->Jump(Vector3(6.f, 0.f, 0.f));
    ExpectNear(jump->jump, Vector3(0.f, 3.f, 0.f), "a swipe shorter than 10 px jumps straight up");
}

TEST_F(PointerControlsTest, SwipeToJumpTakesOnlyAQuickSwipe) {
    driver->step = [&] { jump->SwipeToJump(); };
    // Held for half a second: no jump.
    ScriptedInput::Press(start);
    Steps(25);
    ScriptedInput::Release();
    Steps(1);
    EXPECT_TRUE(jump->isGrounded);
    // Released within 0.2 s after a swipe to the right: a jump along the camera's right axis.
    ScriptedInput::Press(start);
    Steps(2);
    ScriptedInput::Move(start + Vector2(80.f, 0.f));
    Steps(1);
    ScriptedInput::Release();
    Steps(1);
    EXPECT_FALSE(jump->isGrounded);
    const Vector3 right = camera->transform().right();
    ExpectNear(jump->jump, Vector3(right.x * 2.f / 3.f, 3.f, right.z * 2.f / 3.f), "along the swipe");
}

} // namespace
