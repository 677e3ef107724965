/*
 * Pins down the engine's maths conventions through small scenes with hand-computed results. The
 * transform tests place objects, change their parent or rotation, and compare the resulting world
 * pose within 1e-4. The random test seeds the generator first, so its 2000 draws repeat from run
 * to run.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST_F(TransformTest, EulerConventionsMatchTheGameData) {
    // Yaw 90 turns forward to +x, pitch 90 turns it down, roll 90 turns right to up.
    ExpectNear(QuaternionEuler({0, 90, 0}) * Vec3::forward, Vec3::right);
    ExpectNear(QuaternionEuler({90, 0, 0}) * Vec3::forward, Vec3::down);
    ExpectNear(QuaternionEuler({0, 0, 90}) * Vec3::right, Vec3::up);
    // Round trips for angles away from the poles.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 45, 0}, Vector3{0, 270, 120}})
        ExpectNear(EulerAngles(QuaternionEuler(e)), e);
}

TEST_F(TransformTest, ParentingKeepsOrResetsTheWorldPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform().SetPosition({10, 0, 4});

    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().position(), {10, 0, 4});
    // The world scale stays 1 under a parent scaled by 2, so the local scale has to become 0.5.
    ExpectNear(child->transform().lossyScale(), {1, 1, 1});

    child->transform().SetParent(nullptr, true);
    child->transform().SetLocalPosition({0, 0, 4});
    child->transform().SetParent(&parent->transform(), false);
    // Local (0, 0, 4) under a parent turned 90° and scaled by 2.
    ExpectNear(child->transform().position(), {18, 0, 0});
}

TEST_F(TransformTest, LookAtRotateAroundAndDirections) {
    GameObject* go = GameObject::Create("looker");
    go->transform().LookAt(Vector3{0, 0, -5});
    ExpectNear(go->transform().forward(), Vec3::back);
    go->transform().SetPosition({1, 0, 0});
    // The orbit turns the object as well as its position: yaw 90 takes +x to -z, so (1, 0, 0)
    // lands on (0, 0, -1), and a forward of -z becomes -x.
    go->transform().RotateAround(Vec3::zero, Vec3::up, 90.f);
    ExpectNear(go->transform().position(), {0, 0, -1});
    ExpectNear(go->transform().forward(), Vec3::left);
}

TEST_F(TransformTest, RandomRangesFollowTheirBounds) {
    Random::InitState(7);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = Random::Range(0, 3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
        const float f = Random::Range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 2.f);
        // Integer ranges exclude the upper bound, so 2 is the largest result of Range(0, 3). The
        // flag proves that it is actually reached.
        sawMax |= r == 2;
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.f);
    }
    EXPECT_TRUE(sawMax);
    // An empty integer range returns its lower bound, although the upper one is otherwise
    // excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
}
