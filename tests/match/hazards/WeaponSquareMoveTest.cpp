/*
 * Drives a saw that travels from corner to corner in its parent's space while a child blade spins,
 * and checks its path, its spin and when it stops. The start event sets it going, frames then
 * advance it, and TargetIndex tells which corner it is heading for. The win and loss events leave
 * it running; StopGame halts it. Tests that go through several cases call SetUp and TearDown
 * themselves, so that each case begins at the origin with no spin.
 */
#include "match/hazards/WeaponSquareMove.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using floatfall::WeaponSquareMove;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

namespace {

/// A saw on a 4 x 4 square path, travelling 2 units per second, its blade spinning 90 degrees per
/// second about z.
class WeaponSquareMoveTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAll();
        GameObject* arena = GameObject::Create("Arena");
        // Moving the arena off the origin makes local and world positions differ, so mixing up the
        // two spaces would show.
        arena->transform().SetPosition({10.f, 0.f, 0.f});
        GameObject* saw = GameObject::Create("Saw", &arena->transform());
        blade = GameObject::Create("Blade", &saw->transform());
        weapon = saw->AddComponent<WeaponSquareMove>();
        // The spin goes to this child and not to the saw, so turning the blade does not turn the
        // object that travels.
        weapon->main = blade;
        weapon->rotationSpeed = 90.f;
        weapon->moveSpeed = 2.f;
        // The saw begins at the local origin, which is also the last corner, so a full lap is 16
        // units and takes 8 s.
        weapon->targets = {{4.f, 0.f, 0.f}, {4.f, 0.f, 4.f}, {0.f, 0.f, 4.f}, {0.f, 0.f, 0.f}};
        Frames(1);
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    void StartMatch() { EventDispatcher::Instance().Dispatch(EventKey::MANAGER_STARTGAME); }
    Vector3 Local() const { return weapon->transform().localPosition(); }
    float Spin() const { return blade->transform().localEulerAngles().z; }

    GameObject* blade = nullptr;
    WeaponSquareMove* weapon = nullptr;
};

TEST_F(WeaponSquareMoveTest, StandsStillUntilTheMatchStarts) {
    Frames(60);
    EXPECT_EQ(Local(), Vector3(0.f));
    EXPECT_EQ(Spin(), 0.f);
}

TEST_F(WeaponSquareMoveTest, SweepsTheCornersInOrderAndStartsOver) {
    StartMatch();
    // Each corner counts as reached within 0.1 units, then the saw heads for the next one.
    std::vector<int> order;
    // Corners are reached after roughly 2, 4, 6 and 8 s. Nine seconds thus cover one whole lap and
    // end before the fifth corner at 10 s, which would add another entry to the order.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        const int before = weapon->TargetIndex();
        Frames(1);
        if (weapon->TargetIndex() == before) continue;
        order.push_back(weapon->TargetIndex());
        // The index has already moved on, so the position is compared with the corner that was the
        // target before this frame.
        EXPECT_LE(engine::Distance(Local(), weapon->targets[before]), 0.1f) << "corner " << before;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
    // Positions are in the parent's space: the arena stands 10 units along x.
    EXPECT_NEAR(weapon->transform().position().x, 10.f + Local().x, 1e-4f);
}

TEST_F(WeaponSquareMoveTest, SpinsBackwardsTowardsLargerXAndForwardsOtherwise) {
    struct Case {
        Vector3 corner;
        float degrees; // after 30 frames of 1.5 degrees
    };
    // The saw starts at x = 0, so the three corners lie at a larger, a smaller and an equal x. The
    // equal one counts as "otherwise" and spins forwards. In 30 frames the saw covers 1 unit, too
    // little to reach a corner and change direction.
    const Case cases[] = {{{4.f, 0.f, 0.f}, -45.f}, {{-4.f, 0.f, 1.f}, 45.f}, {{0.f, 0.f, 4.f}, 45.f}};
    for (const Case& c : cases) {
        SetUp();
        weapon->targets = {c.corner};
        StartMatch();
        Frames(30);
        // The remainder brings the angle into -180..180, so a reading of 315 degrees compares as
        // -45.
        EXPECT_NEAR(std::remainder(Spin(), 360.f), c.degrees, 0.01f) << "towards " << c.corner.x;
        TearDown();
    }
}

TEST_F(WeaponSquareMoveTest, TheFirstFrameAfterTheStartFixesTheSpinStep) {
    struct Case {
        float firstFrame;
        float degreesPerFrame;
    };
    for (const Case c : {Case{0.1f, 9.f}, Case{0.005f, 0.45f}}) {
        SetUp();
        // This frame's length is still the current one when the start event arrives, and the spin
        // step is taken from it: 90 degrees per second times 0.1 s gives 9 degrees, times 0.005 s
        // gives 0.45.
        Frames(1, c.firstFrame);
        StartMatch();
        Frames(1);
        const float before = Spin();
        // This frame lasts the usual 1/60 s, which would give 1.5 degrees if the step were worked
        // out anew each frame.
        Frames(1);
        EXPECT_NEAR(std::abs(std::remainder(Spin() - before, 360.f)), c.degreesPerFrame, 1e-3f)
            << "first frame " << c.firstFrame;
        TearDown();
    }
}

TEST_F(WeaponSquareMoveTest, KeepsSweepingAfterTheMatchEndsUntilStopped) {
    StartMatch();
    Frames(30);
    EventDispatcher::Instance().Dispatch(EventKey::MANAGER_WIN);
    EventDispatcher::Instance().Dispatch(EventKey::MANAGER_LOSE);
    const Vector3 before = Local();
    Frames(30);
    // Thirty frames at 2 units per second make 1 unit, and 0.9 leaves some tolerance. The saw is
    // still on its first side of 4 units, so all of the movement is along x.
    EXPECT_GT(Local().x, before.x + 0.9f);
    weapon->StopGame();
    const Vector3 stopped = Local();
    Frames(30);
    EXPECT_EQ(Local(), stopped);
}

TEST_F(WeaponSquareMoveTest, WithoutCornersItStaysStill) {
    // With no corner there is neither a target to move to nor an x to choose the spin direction
    // by, so the blade has to rest as well.
    weapon->targets.clear();
    StartMatch();
    Frames(60);
    EXPECT_EQ(Local(), Vector3(0.f));
    EXPECT_EQ(Spin(), 0.f);
}

} // namespace
