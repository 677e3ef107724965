// The scene drawn smaller than the window and scaled up onto it, and the scene held still, on the
// offscreen video driver in this process.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "tests/engine/render/OffscreenWindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using engine::Color;
using engine::RenderScaleSetting;
using engine::SceneRenderer;

// Draws a flat red box on a blue background, so that a pixel's colour tells whether it shows the
// box or what lies behind it. Both colours reach the picture unlit, which lets the tests compare
// against plain thresholds.
class SceneScaleTest : public rendertest::OffscreenWindowTest {
protected:
    SceneScaleTest() : OffscreenWindowTest(100, "floatfall-scene-scale") {}
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // Without a window there is nothing to draw on; the tests look at the same pointer and
        // skip themselves.
        if (!window) return;
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.f, 0.f, 1.f, 1.f);
        box = engine::GameObject::Create("Box");
        box->transform().SetPosition({0.f, 0.f, 10.f});
        box->transform().SetLocalScale({6.f, 6.f, 0.01f});
        box->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get("box");
        box->AddComponent<engine::MeshRenderer>()->materials = {
            std::make_shared<engine::Material>("Box", Color(1.f, 0.f, 0.f, 1.f), engine::ShaderKind::Unlit)};
    }
    void TearDown() override {
        // The scale is shared state that outlives the fixture, so it goes back to a fixed 1 before
        // the base class tears down.
        engine::RenderScale::Set(RenderScaleSetting{false, 1.f});
        OffscreenWindowTest::TearDown();
    }
    static bool Red(const testsupport::Rgb& c) { return c.r > 200 && c.b < 50; }
    static bool Blue(const testsupport::Rgb& c) { return c.b > 200 && c.r < 50; }

    engine::GameObject* box = nullptr;
};

TEST_F(SceneScaleTest, ASmallerSceneStillFillsTheWholeWindowWithEverythingInItsPlace) {
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    engine::RenderScale::Set(RenderScaleSetting{false, 1.f});
    const testsupport::Picture full = Draw("full");
    EXPECT_FLOAT_EQ(SceneRenderer::lastFrame().scale, 1.f);
    engine::RenderScale::Set(RenderScaleSetting{false, 0.6f});
    const testsupport::Picture small = Draw("small");
    EXPECT_FLOAT_EQ(SceneRenderer::lastFrame().scale, 0.6f);
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(small.empty());
    ASSERT_EQ(small.width, full.width);

    // Scaled up, the picture covers the window to its far corner; the box sits where it did, its
    // edges a pixel or two softer at most.
    EXPECT_TRUE(Blue(small.At(small.width - 1, small.height - 1)));
    EXPECT_TRUE(Blue(small.At(0, 0)));
    // Redder than blue: the softened edge pixels count for the side they lean to.
    const auto red = [](const testsupport::Rgb& c) { return c.r > c.b; };
    const int fullRed = full.Count(0, 0, full.width, full.height, red);
    EXPECT_GT(fullRed, 100);
    // The red area may differ by a fifth. A picture left at 0.6 of the size in each direction
    // would hold about 0.36 of the red pixels and fail.
    EXPECT_NEAR(small.Count(0, 0, small.width, small.height, red), fullRed, fullRed / 5);
    EXPECT_TRUE(Red(small.At(small.width / 2, small.height / 2)));
}

TEST_F(SceneScaleTest, AHeldSceneShowsTheSamePictureUntilLetGo) {
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    engine::RenderScale::Set(RenderScaleSetting{false, 1.f});
    // The address of this variable names the holder; its value plays no part.
    const int holder = 0;
    SceneRenderer::HoldScene(&holder, true);
    // Holding twice under one name counts once: the single release below has to be enough to let
    // the scene go.
    SceneRenderer::HoldScene(&holder, true);
    const testsupport::Picture before = Draw("before");
    // Moved far out of view while held, so a scene drawn afresh would lose the red box and differ
    // from the picture before.
    box->transform().SetPosition({100.f, 0.f, 10.f});
    const testsupport::Picture held = Draw("held");
    EXPECT_TRUE(SceneRenderer::lastFrame().held);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.rgba, before.rgba) << "at scale 1 the kept picture is the drawn one, pixel for pixel";

    SceneRenderer::HoldScene(&holder, false);
    const testsupport::Picture moved = Draw("moved");
    EXPECT_FALSE(SceneRenderer::lastFrame().held);
    ASSERT_FALSE(moved.empty());
    // The box left the middle during the hold, so blue here shows that the scene is drawn anew and
    // the kept picture is no longer used.
    EXPECT_TRUE(Blue(moved.At(moved.width / 2, moved.height / 2)));
}

} // namespace
