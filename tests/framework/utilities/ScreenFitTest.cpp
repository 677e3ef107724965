/*
 * Checks two components that adapt to the screen: one sets how far a canvas scaler matches width
 * or height, the other stretches a rendered object over the camera's view. Both work from the
 * screen size, which the tests set before creating the objects and the fixture resets afterwards.
 * When a needed scaler or camera is absent they log an error.
 */
#include "framework/utilities/FillToScreen.h"
#include "framework/utilities/ReScaleCanvas.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <cmath>

using namespace tarvix::common;
using engine::GameObject;
using engine::Vector3;

namespace {

class ScreenFitTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }
    /// The main camera: orthographic, 5 units of half-height, looking along +z.
    engine::Camera* MakeCamera() {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({0.f, 0.f, -10.f});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.f;
        return camera;
    }
};

} // namespace

TEST_F(ScreenFitTest, CanvasMatchingFollowsTheScreensAspect) {
    struct Case {
        int width;
        int height;
        float matching;
    };
    // The value rises linearly from 0 at an aspect of 0.45 to 1 at 0.75 and is clamped outside.
    // For 1080 × 1920 that is (0.5625 - 0.45) / 0.3 = 0.375, and for 1200 × 1920 it is 0.175 / 0.3
    // = 0.5833.
    const Case cases[] = {
        {1080, 1920, 0.375f},     // 0.5625
        {1080, 2400, 0.f},        // 0.45, a tall phone matches the width
        {900, 2400, 0.f},         // narrower still
        {1536, 2048, 1.f},        // 0.75, a tablet matches the height
        {1920, 1080, 1.f},        // landscape
        {1200, 1920, 0.5833333f}, // 0.625
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<engine::Canvas>();
        auto* scaler = object->AddComponent<engine::CanvasScaler>();
        object->AddComponent<ReScaleCanvas>();
        // The scaler is read after a frame, which gives the component time to start.
        Frames(1);
        EXPECT_NEAR(scaler->matchWidthOrHeight, c.matching, 1e-5f) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenFitTest, CanvasMatchingNeedsAScalerAndSaneBounds) {
    GameObject::Create("Canvas")->AddComponent<ReScaleCanvas>();
    Frames(1);
    EXPECT_EQ(log.Count("ReScaleCanvas needs a CanvasScaler", spdlog::level::err), 1);
    // Equal bounds: a step at that ratio, never a division by zero.
    ReScaleCanvas* fit = GameObject::Create("Other")->AddComponent<ReScaleCanvas>();
    fit->ratioMin = fit->ratioMax = 0.6f;
    // 0.5625 lies below the step at 0.6 and gives 0; 0.75 lies above and gives 1. A height of zero
    // has no aspect and gives 0.
    EXPECT_EQ(fit->Matching(1080, 1920), 0.f);
    EXPECT_EQ(fit->Matching(1536, 2048), 1.f);
    EXPECT_EQ(fit->Matching(1080, 0), 0.f);
}

TEST_F(ScreenFitTest, ABackdropIsStretchedOverTheCameraView) {
    engine::Screen::SetSize(1080, 1920);
    MakeCamera();
    GameObject* backdrop = GameObject::Create("Backdrop");
    // Kept inactive until the mesh and renderer are in place, because FillToScreen is given
    // neither a sprite nor a camera and has to find both itself.
    backdrop->SetActive(false);
    backdrop->transform().SetLocalScale(Vector3(3.f)); // whatever it was, it is measured at scale 1
    backdrop->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get("quad");
    auto* renderer = backdrop->AddComponent<engine::MeshRenderer>();
    auto* fill = backdrop->AddComponent<FillToScreen>();
    backdrop->SetActive(true);
    EXPECT_EQ(fill->sprite.get(), renderer);
    EXPECT_EQ(fill->camera.get(), engine::Camera::main());
    // The view is 10 units high and 10 / 1920 × 1080 = 5.625 wide; the quad is 1 × 1.
    const Vector3 scale = backdrop->transform().localScale();
    EXPECT_NEAR(scale.x, 5.625f, 1e-4f);
    EXPECT_NEAR(scale.y, 10.f, 1e-4f);
    // The depth is not stretched, and it ends at 1 rather than at the 3 set before.
    EXPECT_EQ(scale.z, 1.f);
    // The bounds in the world confirm the result independently of the scale: the quad covers
    // exactly the view.
    const engine::Bounds covered = renderer->worldBounds();
    EXPECT_NEAR(covered.size().x, 5.625f, 1e-4f);
    EXPECT_NEAR(covered.size().y, 10.f, 1e-4f);
}

TEST_F(ScreenFitTest, WithoutRendererOrCameraNothingIsStretched) {
    GameObject* plain = GameObject::Create("Plain");
    plain->transform().SetLocalScale(Vector3(2.f));
    plain->AddComponent<FillToScreen>();
    // An object without a renderer keeps its scale and logs nothing.
    EXPECT_EQ(plain->transform().localScale(), Vector3(2.f));
    EXPECT_TRUE(log.lines().empty());

    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->SetActive(false);
    backdrop->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get("quad");
    backdrop->AddComponent<engine::MeshRenderer>();
    backdrop->AddComponent<FillToScreen>();
    backdrop->SetActive(true);
    // This test makes no camera, so a backdrop that does have a renderer reports the lack, and
    // does so once.
    EXPECT_EQ(log.Count("FillToScreen has no camera to fill", spdlog::level::err), 1);
}
