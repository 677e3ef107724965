#include "match/hazards/ObjectMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

using engine::GameObject;
using floatfall::ObjectMove;

namespace {

/// A mover under a rail rotated a quarter turn, so that "its parent's x axis" is not the world's.
class ObjectMoveTest : public testsupport::EngineTest {
protected:
    ObjectMove* Mover(bool destroy) {
        GameObject* rail = GameObject::Create("Rail");
        rail->transform().SetEulerAngles({0.f, 90.f, 0.f});
        GameObject* train = GameObject::Create("Train", &rail->transform());
        train->transform().SetLocalPosition({4.f, 1.f, 2.f});
        auto* move = train->AddComponent<ObjectMove>();
        move->minX = -5.f;
        move->maxX = 5.f;
        move->moveSpeed = 10.f;
        move->destroy = destroy;
        return move;
    }
};

TEST_F(ObjectMoveTest, MovesOncePerPhysicsStepAlongTheParentsNegativeX) {
    ObjectMove* move = Mover(false);
    // Five frames of 0.05 s hold twelve steps of 0.02 s: 0.2 units each.
    Frames(5, 0.05f);
    EXPECT_NEAR(move->offset.x, 0.2f, 1e-6f);
    EXPECT_EQ(move->offset.y, 0.f);
    const engine::Vector3 p = move->transform().localPosition();
    EXPECT_NEAR(p.x, 4.f - 12 * 0.2f, 1e-4f);
    EXPECT_EQ(p.y, 1.f);
    EXPECT_EQ(p.z, 2.f);
}

TEST_F(ObjectMoveTest, WithoutDestroyItWrapsFromMinToMaxForever) {
    ObjectMove* move = Mover(false);
    float lowest = 10.f;
    int wraps = 0;
    float last = move->transform().localPosition().x;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1, 0.02f);
        const engine::Vector3 p = move->transform().localPosition();
        if (p.x > last) {
            ++wraps;
            EXPECT_FLOAT_EQ(p.x, 5.f);
        }
        lowest = std::min(lowest, p.x);
        last = p.x;
        EXPECT_EQ(p.y, 1.f);
        EXPECT_EQ(p.z, 2.f);
    }
    // Twelve seconds at 10 units per second over a 10-unit run.
    EXPECT_GE(wraps, 11);
    EXPECT_GT(lowest, -5.f);
}

TEST_F(ObjectMoveTest, WithDestroyTheObjectIsRemovedAtTheEndOfItsRun) {
    engine::Ref<GameObject> train(&Mover(true)->gameObject());
    // 4 - (-5) = 9 units: 45 steps; alive before, gone after.
    Frames(44, 0.02f);
    EXPECT_TRUE(train);
    Frames(2, 0.02f);
    EXPECT_FALSE(train);
}

TEST_F(ObjectMoveTest, TheStepIsFixedOnStartSoALaterStepLengthChangesTheSpeed) {
    ObjectMove* move = Mover(false);
    move->minX = -1000.f;
    Frames(1, 0.02f);
    const float before = move->transform().localPosition().x;
    engine::Time::SetFixedDeltaTime(0.01f);
    // One second now holds a hundred steps of the old 0.2 units.
    Frames(10, 0.1f);
    EXPECT_NEAR(move->offset.x, 0.2f, 1e-6f);
    const float travelled = before - move->transform().localPosition().x;
    EXPECT_NEAR(travelled, 100 * 0.2f, 0.2f + 1e-3f);
}

} // namespace
