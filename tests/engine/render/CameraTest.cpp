/*
 * Checks how a camera maps between world, viewport and screen coordinates, and which camera counts
 * as the main one. Screen points are in pixels from the bottom left and viewport points run from 0
 * to 1; in both, z is the distance in front of the camera. The expected numbers rest on the 540 ×
 * 960 screen set before each test, whose centre is (270, 480) and whose aspect is 0.5625. Loops
 * that make several cameras destroy each one and run a frame before the next.
 */
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

class CameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base class so that this size is the one in force when the test body
        // starts.
        engine::Screen::SetSize(540, 960);
    }
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, bool orthographic = false) {
        GameObject* object = GameObject::Create("Camera");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }
};

// EXPECT rather than ASSERT, so one failure reports every component that is off. The caller's
// SCOPED_TRACE, where there is one, tells which case it was.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, RightOfTheCameraIsOnTheRightOfTheScreenAndUpIsUp) {
    // The design's numbers are left-handed: looking down +z, +x must show on the right.
    struct Case {
        const char* name;
        Vector3 euler;
    };
    const Case cases[] = {{"looking along +z", {0, 0, 0}},
                          {"turned to +x", {0, 90, 0}},
                          {"turned around", {0, 180, 0}},
                          {"looking down", {60, 0, 0}},
                          {"rolled and turned", {10, 35, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera({1, 2, 3}, c.euler);
        const engine::Transform& t = camera->transform();
        // Ten units straight ahead must land on the screen centre with depth 10, whatever the
        // rotation.
        const Vector3 ahead = t.position() + t.forward() * 10.f;
        const Vector3 centre = camera->WorldToScreenPoint(ahead);
        EXPECT_NEAR(centre.x, 270.f, 0.01f);
        EXPECT_NEAR(centre.y, 480.f, 0.01f);
        EXPECT_NEAR(centre.z, 10.f, 1e-3f);
        // The offsets follow the camera's own axes, so the same comparison holds for turned,
        // tilted and rolled cameras.
        EXPECT_GT(camera->WorldToScreenPoint(ahead + t.right() * 2.f).x, 270.f);
        EXPECT_LT(camera->WorldToScreenPoint(ahead - t.right() * 2.f).x, 270.f);
        // Screen y grows upward from the bottom edge.
        EXPECT_GT(camera->WorldToScreenPoint(ahead + t.up() * 2.f).y, 480.f);
        // Destruction takes effect at the end of a frame, so the frame has to run before the
        // camera is really gone.
        Destroy(&camera->gameObject());
        Frames(1);
    }
}

// Uses fixed world coordinates instead of the transform's axes. If the transform and the
// projection were both mirrored, the test above could still pass, but this one would not.
TEST_F(CameraTest, PlainPlusXIsRightWhenLookingDownPlusZ) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vector3 p = camera->WorldToScreenPoint({1, 0, 5});
    EXPECT_GT(p.x, 270.f);
    EXPECT_NEAR(p.y, 480.f, 1e-3f);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = MakeCamera({-2, 5, -8}, {25, 15, 0}, orthographic);
        for (const Vector3 world : {Vector3(0, 0, 0), Vector3(3, 1, 4), Vector3(-5, 2, 10)}) {
            // The z of the result carries the depth. Without it a pixel stands for a whole line of
            // world points and could not be turned back into one.
            const Vector3 screen = camera->WorldToScreenPoint(world);
            ExpectNear(camera->ScreenToWorldPoint(screen), world);
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
        }
        Destroy(&camera->gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, OrthographicViewportCornersSpanTheViewSize) {
    // The view corners that screen utilities place things at: half-height s, aspect a.
    Camera* camera = MakeCamera({10, 20, -5}, {0, 0, 0}, true);
    camera->orthographicSize = 4.f;
    const float a = 540.f / 960.f;
    // orthographicSize is half the view height: y runs from 20 - 4 to 20 + 4, and x from 10 - 2.25
    // to 10 + 2.25. Depth 0 is the camera's own z of -5.
    ExpectNear(camera->ViewportToWorldPoint({0, 0, 0}), {10 - 4 * a, 16, -5});
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 0}), {10 + 4 * a, 24, -5});
    // Depth 3 moves the point to z = -5 + 3 = -2 without changing the spread.
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 3}), {10, 20, -2});
}

TEST_F(CameraTest, PerspectiveViewportCornersFollowTheFieldOfView) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The angle is vertical. Half of it is 45 degrees, whose tangent is 1, so at depth 2 the
    // half-height is 2 and the half-width 2 × 0.5625 = 1.125.
    camera->fieldOfView = 90.f;
    // At depth 2 a 90-degree view is 4 high and 4 × aspect wide.
    const float a = 540.f / 960.f;
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 2}), {2 * a, 2, 2});
    ExpectNear(camera->ViewportToWorldPoint({0, 0, 2}), {-2 * a, -2, 2});
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheProjectedPoint) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = MakeCamera({0, 6, -10}, {30, -20, 0}, orthographic);
        const Vector3 target(2, 0, 3);
        const Vector3 screen = camera->WorldToScreenPoint(target);
        const engine::Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        // With a unit direction this dot product is the distance along the ray to the point
        // closest to the target. That point equals the target just when the ray passes through it,
        // and a positive value means the ray points into the scene.
        const float along = glm::dot(target - ray.origin, ray.direction);
        EXPECT_GT(along, 0.f);
        ExpectNear(ray.GetPoint(along), target, 2e-3f);
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
        Destroy(&camera->gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, ProjectionUsesTheScreenAspect) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->aspect(), 540.f / 960.f);
    engine::Screen::SetSize(960, 540);
    EXPECT_FLOAT_EQ(camera->aspect(), 960.f / 540.f);
    // The centre moves from 270 to 480 though the camera was not touched, so the screen size must
    // be read at the time of the call.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 480.f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    first->gameObject().SetTag("MainCamera");
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // A disabled camera, or one on an inactive object, is not main.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive, which leaves the first as the one candidate.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // A destroyed camera is gone at the end of the frame.
    Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera still exists, but on an inactive object, so it is missing from this list
    // as well.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras().front(), untagged);
}

} // namespace
