#include "tests/engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NeverSleeping : public physicstest::PhysicsTest {};

TEST_F(NeverSleeping, ABodyThatMayNotSleepStaysAwakeAtRest) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    Rigidbody* sleeper = Ball("Sleeper", {-2.f, 0.5f, 0.f});
    Rigidbody* awake = Ball("Awake", {2.f, 0.5f, 0.f});
    awake->canSleep = false;

    // Four seconds at rest: long enough for a body that may sleep to fall asleep.
    Steps(200);
    EXPECT_TRUE(sleeper->isSleeping());
    EXPECT_FALSE(awake->isSleeping());
    // Asking it to sleep changes nothing.
    awake->Sleep();
    EXPECT_FALSE(awake->isSleeping());
    Steps(200);
    EXPECT_FALSE(awake->isSleeping());

    // Allowed again (a kinematic round trip on the way), it falls asleep like the other.
    awake->SetIsKinematic(true);
    awake->SetIsKinematic(false);
    awake->SetCanSleep(true);
    Steps(200);
    EXPECT_TRUE(awake->isSleeping());
}

} // namespace
