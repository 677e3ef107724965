/*
 * Checks throw velocities by flying them again with independent formulas rather than comparing
 * stored vectors: the helper returns a launch velocity, and the functions below give its height at
 * the target and its angle. A throw that cannot be made comes back as the zero vector. The
 * remaining tests cover random points on a circle, rotation about an axis and weighted picks.
 * Gravity is a global physics setting that some tests change, so the fixture restores it.
 */
#include "framework/utilities/HighSchoolPhysicHelper.h"

#include "engine/physics/Physics.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using engine::Vector3;
using tarvix::common::HighSchoolPhysicHelper;

namespace {

class ThrowGeometry : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The other tests calculate with 9.81 and would miss their targets under a gravity left
        // over from a previous one.
        engine::Physics::SetGravity({0.f, -9.81f, 0.f});
        EngineTest::TearDown();
    }
};

// Height of a throw with `velocity` from `from` when it is straight above or below `to`'s horizontal
// position, under gravity `g` (positive, pulling down): where it really lands.
float HeightOnArrival(const Vector3& from, const Vector3& to, const Vector3& velocity, float g) {
    const float distance = glm::length(Vector3(to.x - from.x, 0.f, to.z - from.z));
    const float horizontalSpeed = glm::length(Vector3(velocity.x, 0.f, velocity.z));
    // The velocity needs a horizontal part, or this divides by zero. Only lengths enter, so a
    // throw directly away from the target gives the same height; that is why the landing test
    // checks the heading separately.
    const float t = distance / horizontalSpeed;
    // For 10 m at 45° and 9.905 m/s both speed parts are 7.004, so t = 1.428 s; the rise of 10 m
    // and the fall of 10 m cancel and the result is 0.
    return from.y + velocity.y * t - 0.5f * g * t * t;
}

// Angle above the horizontal in degrees, whatever the compass direction: straight up is 90,
// downward is negative.
float Elevation(const Vector3& v) {
    return glm::degrees(std::atan2(v.y, glm::length(Vector3(v.x, 0.f, v.z))));
}

} // namespace

TEST_F(ThrowGeometry, AngleThrowLandsOnTheTargetAtTheGivenSpeed) {
    struct Case {
        Vector3 from, to;
        float speed;
    };
    // Each speed suffices for its target, which takes v⁴ ≥ g(g·x² + 2·y·v²). For the target 8 away
    // and 3 above, at 14 m/s, that is 38416 against about 17696, so both arcs exist.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 12.f}, // launch height
        {{1, 2, 3}, {-4, 2, 9}, 15.f}, // launch height, another direction
        {{0, 0, 0}, {8, 3, 0}, 14.f},  // target above
        {{0, 5, 0}, {0, 0, -7}, 9.f},  // target below
    };
    for (const Case& c : cases) {
        for (bool low : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "to " << c.to.x << "," << c.to.y << "," << c.to.z << " low " << low);
            const Vector3 v =
                HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(c.from, c.to, c.speed, {0, 1, 0}, low);
            EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);
            EXPECT_NEAR(HeightOnArrival(c.from, c.to, v, 9.81f), c.to.y, 1e-2f);
            // It heads for the target.
            EXPECT_GT(glm::dot(Vector3(v.x, 0, v.z), Vector3(c.to.x - c.from.x, 0, c.to.z - c.from.z)), 0.f);
        }
    }
}

TEST_F(ThrowGeometry, LowAndHighArcsAtLaunchHeightAreComplementaryAndMeetAtTheLimit) {
    const Vector3 from(0, 0, 0), to(10, 0, 0);
    const Vector3 low = HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(from, to, 12.f, {0, 1, 0}, true);
    const Vector3 high = HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(from, to, 12.f, {0, 1, 0}, false);
    EXPECT_LT(Elevation(low), 45.f);
    // On level ground the range is v²·sin 2θ / g, the same for θ and 90° - θ. Here sin 2θ = 98.1 /
    // 144, which gives about 21.5° and 68.5°.
    EXPECT_NEAR(Elevation(low) + Elevation(high), 90.f, 1e-2f);

    // v² = g·x: the discriminant is zero and both arcs are the 45° throw.
    const float limit = std::sqrt(9.81f * 10.f);
    // The tolerance is wider than above because, next to a zero discriminant, the square root
    // magnifies rounding errors.
    for (bool lowArc : {true, false})
        EXPECT_NEAR(
            Elevation(HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(from, to, limit, {0, 1, 0}, lowArc)),
            45.f, 0.1f);

    // Too slow for the distance: no throw.
    EXPECT_EQ(HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(from, to, 9.f, {0, 1, 0}, true), Vector3(0.f));
    // The 9 m/s above fall short of the limit of about 9.9, so no angle reaches 10 m. A speed of
    // zero must end the same way.
    EXPECT_EQ(HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(from, to, 0.f, {0, 1, 0}, true), Vector3(0.f));
}

TEST_F(ThrowGeometry, VelocityThrowCoversTheDistanceUnderThePhysicsGravity) {
    const Vector3 from(0, 0, 0), to(6, 4, 8); // 10 m away horizontally; heights are ignored
    float speed45 = 0.f;
    for (float angle : {30.f, 45.f, 60.f}) {
        SCOPED_TRACE(angle);
        // Level ground takes v = √(g·x / sin 2θ): about 10.64 m/s at 30° and 60°, and 9.90 at 45°.
        const Vector3 v = HighSchoolPhysicHelper::GetVelocity_SkewThrow(from, to, angle, {0, 1, 0});
        EXPECT_NEAR(Elevation(v), angle, 1e-2f);
        // The target is lowered to the launch height, because the helper ignores the 4 m in `to`.
        EXPECT_NEAR(HeightOnArrival(from, Vector3(to.x, 0, to.z), v, 9.81f), 0.f, 1e-2f);
        if (angle == 45.f)
            speed45 = glm::length(v);
        else
            EXPECT_GT(glm::length(v), speed45 - 1e-4f);
    }
    EXPECT_NEAR(speed45, std::sqrt(9.81f * 10.f), 1e-3f); // the smallest speed for the distance

    // The gravity comes from the physics settings.
    engine::Physics::SetGravity({0.f, -20.f, 0.f});
    // No gravity is passed in, so the helper must read the setting at the time of the call: √200
    // is about 14.14.
    EXPECT_NEAR(glm::length(HighSchoolPhysicHelper::GetVelocity_SkewThrow(from, to, 45.f, {0, 1, 0})),
                std::sqrt(20.f * 10.f), 1e-3f);
}

TEST_F(ThrowGeometry, VelocityThrowWithoutAFiniteSpeedIsZero) {
    // Flat and vertical throws cover no distance at any finite speed, as sin 2θ is 0. Rounding can
    // leave it slightly off zero, so the result must still be exactly the zero vector.
    for (float angle : {0.f, 90.f, 180.f})
        EXPECT_EQ(HighSchoolPhysicHelper::GetVelocity_SkewThrow({0, 0, 0}, {5, 0, 0}, angle, {0, 1, 0}),
                  Vector3(0.f))
            << angle;
    engine::Physics::SetGravity({0.f, 0.f, 0.f});
    // Without gravity the throw never comes back down to its launch height, so no speed fits.
    EXPECT_EQ(HighSchoolPhysicHelper::GetVelocity_SkewThrow({0, 0, 0}, {5, 0, 0}, 45.f, {0, 1, 0}),
              Vector3(0.f));
}

TEST_F(ThrowGeometry, CirclePointsLieInThePlaneAtTheRightDistance) {
    // The normal has length 2 on purpose: the radius must not depend on it.
    const Vector3 origin(1, 2, 3), normal(0, 0, 2);
    // The points are random, so many draws are checked for properties rather than values.
    for (int i = 0; i < 50; ++i) {
        const Vector3 on = HighSchoolPhysicHelper::RandomPositionOnPlaneCircle(origin, 4.f, normal);
        EXPECT_NEAR(glm::length(on - origin), 4.f, 1e-4f);
        EXPECT_NEAR(glm::dot(on - origin, normal), 0.f, 1e-4f);

        const Vector3 inside = HighSchoolPhysicHelper::RandomPositionInsideOnPlaneCircle(origin, 4.f, normal);
        // Inner points also keep at least 0.1 away from the centre.
        EXPECT_GE(glm::length(inside - origin), 0.1f - 1e-5f);
        EXPECT_LE(glm::length(inside - origin), 4.f + 1e-5f);
        EXPECT_NEAR(glm::dot(inside - origin, normal), 0.f, 1e-4f);
    }
    // No plane without a normal: the centre comes back instead of a search that never ends.
    EXPECT_EQ(HighSchoolPhysicHelper::RandomPositionOnPlaneCircle(origin, 4.f, Vector3(0.f)), origin);
    EXPECT_EQ(HighSchoolPhysicHelper::RandomPositionInsideOnPlaneCircle(origin, 4.f, Vector3(0.f)), origin);
}

TEST_F(ThrowGeometry, RotationKeepsTheLength) {
    const Vector3 turned = HighSchoolPhysicHelper::RotationVector({2, 0, 0}, 90.f, {0, 3, 0});
    EXPECT_NEAR(turned.x, 0.f, 1e-5f);
    // A quarter turn about +y takes +x to -z. The axis has length 3, yet the vector keeps its
    // length of 2.
    EXPECT_NEAR(turned.z, -2.f, 1e-5f);
    const Vector3 tilted = HighSchoolPhysicHelper::RotationVector({1, 2, 2}, 37.f, {1, 1, 0});
    EXPECT_NEAR(glm::length(tilted), 3.f, 1e-5f);
    // A zero axis defines no rotation, so the vector comes back unchanged.
    EXPECT_EQ(HighSchoolPhysicHelper::RotationVector({1, 2, 2}, 37.f, Vector3(0.f)), Vector3(1, 2, 2));
}

TEST_F(ThrowGeometry, RateIndexFindsTheFirstRunningSumThatReachesTheDraw) {
    struct Case {
        std::vector<float> percents;
        float r;
        int index;
    };
    // The sums of {10, 20} are 10 and 30: a draw of 30 still picks index 1, while 30.5 is beyond
    // them all and gives -1. A leading share of 0 is picked only by a draw of exactly 0.
    const Case cases[] = {
        {{30, 70}, 0.f, 0},    {{30, 70}, 30.f, 0},   {{30, 70}, 30.01f, 1}, {{30, 70}, 100.f, 1},
        {{10, 20}, 30.f, 1},   {{10, 20}, 30.5f, -1}, {{10, 20}, 99.f, -1},  {{}, 0.f, -1},
        {{0, 50, 50}, 0.f, 0}, {{0, 50, 50}, 1.f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighSchoolPhysicHelper::RateIndex(c.percents, c.r), c.index) << c.r;

    EXPECT_EQ(HighSchoolPhysicHelper::RandomWithRate({}), -1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(HighSchoolPhysicHelper::RandomWithRate({100}), 0);
        // These shares add up to 100, so -1 must not occur here.
        const int pick = HighSchoolPhysicHelper::RandomWithRate({30, 70});
        EXPECT_TRUE(pick == 0 || pick == 1);
    }
}
