/*
 * Checks two small per-frame behaviours: a marker that keeps a fixed lift above its target, and a
 * tag that keeps facing the main camera. Each test builds its own objects, advances frames and
 * compares the resulting transform with where the target or camera is after that same frame, so a
 * follower that runs one frame late fails.
 */
#include "match/cameras/Follow.h"
#include "match/cameras/LookAtCamera.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

using namespace engine;
using floatfall::Follow;
using floatfall::LookAtCamera;

namespace {

class FollowTest : public testsupport::EngineTest {};

TEST_F(FollowTest, StaysJustAboveAFallingTarget) {
    // A ball dropped from 10 m, and a marker following it.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({1.f, 10.f, -2.f});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    auto* follow = GameObject::Create("Marker")->AddComponent<Follow>();
    follow->target = ball;

    for (int frame = 0; frame < 30; ++frame) {
        Frames(1, 0.02f);
        // Read after the frame, once physics has moved the ball. At 5 m/s a marker one frame
        // behind would be 0.1 m off, far beyond the tolerance.
        const Vector3 expected = ball->transform().position() + Vector3(0.f, Follow::Lift, 0.f);
        const Vector3 marker = follow->transform().position();
        ASSERT_NEAR(marker.x, expected.x, 1e-5f) << "frame " << frame;
        ASSERT_NEAR(marker.y, expected.y, 1e-5f) << "frame " << frame;
        ASSERT_NEAR(marker.z, expected.z, 1e-5f) << "frame " << frame;
    }
    // Guards against an empty pass, as a ball that never moved would be followed trivially. The 30
    // frames make 0.6 s of fall, about 5.9 m/s under normal gravity.
    EXPECT_LT(body->velocity().y, -5.f) << "the target really fell";
}

TEST_F(FollowTest, WithoutTargetStaysWhereItIs) {
    auto* follow = GameObject::Create("Marker")->AddComponent<Follow>();
    follow->transform().SetPosition({3.f, 4.f, 5.f});
    Frames(3);
    EXPECT_EQ(follow->transform().position(), Vector3(3.f, 4.f, 5.f));
}

TEST_F(FollowTest, NameTagTurnsTowardsTheMainCameraAsItMoves) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0.f, 8.f, -10.f});
    auto* tag = GameObject::Create("Tag")->AddComponent<LookAtCamera>();
    tag->transform().SetPosition({2.f, 1.f, 3.f});

    // Seen from the tag, the second place lies in quite another direction, so a tag that turned
    // only once would fail.
    for (const Vector3 cameraAt : {Vector3(0.f, 8.f, -10.f), Vector3(-6.f, 2.f, 4.f)}) {
        eye->transform().SetPosition(cameraAt);
        Frames(1);
        const Vector3 wanted = Normalized(cameraAt - tag->transform().position());
        // The dot product of two unit vectors is the cosine of the angle between them; this
        // tolerance allows about a quarter of a degree.
        EXPECT_NEAR(glm::dot(tag->transform().forward(), wanted), 1.f, 1e-5f);
        // The forward direction alone says nothing about roll: a tag hanging upside down would
        // pass the check above.
        EXPECT_GT(tag->transform().up().y, 0.f) << "kept upright";
    }
}

} // namespace
