// The mesh shader is compiled per fog mode and surface kind; the shipped scenes use linear fog only,
// so every other variant is drawn here, in this process, on the offscreen video driver.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "tests/engine/render/OffscreenWindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using engine::Color;
using engine::RenderSettings;

class FogVariantsTest : public rendertest::OffscreenWindowTest {
protected:
    FogVariantsTest() : OffscreenWindowTest(96, "floatfall-fog") {}
    /// A thin box facing the camera, `depth` metres ahead, `x` metres to the side.
    void Add(const Color& color, engine::ShaderKind kind, float x, float depth) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform().SetPosition({x, 0.f, depth});
        object->transform().SetLocalScale({1.2f, 1.2f, 0.01f});
        object->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get("box");
        object->AddComponent<engine::MeshRenderer>()->materials = {
            std::make_shared<engine::Material>("Box", color, kind)};
    }
};

// Turns a colour channel into the 0 to 255 value of a screenshot: 0.2 gives 51, and anything above
// 1 gives 255.
int Byte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

TEST_F(FogVariantsTest, EachFogModeFogsUnlitLitAndWaterSurfacesAsTheReferenceSays) {
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    // With a black background, brightness at a sampled pixel can only come from a box drawn there.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.f, 0.f, 0.f, 1.f);
    const float depth = 10.f;
    const Color base(0.2f, 0.6f, 0.3f, 1.f);
    // The unlit box takes the centre because its colour depends on base and fog alone and can be
    // computed exactly. Lit and water surfaces are only checked for being drawn. At 1.6 m apart
    // and 1.2 m wide, the boxes leave gaps of 0.4 m.
    Add(base, engine::ShaderKind::Unlit, 0.f, depth);
    Add(Color(0.8f, 0.8f, 0.8f, 1.f), engine::ShaderKind::Lit, -1.6f, depth);
    Add(Color(0.1f, 0.3f, 0.9f, 1.f), engine::ShaderKind::Water, 1.6f, depth);
    RenderSettings::fogColor = Color(0.9f, 0.1f, 0.8f, 1.f);
    // The boxes stand at 10 m, halfway between start and end, so linear fog covers about half. The
    // exponential modes use the density instead: 0.07 * 10 = 0.7, which also leaves the surface
    // partly visible.
    RenderSettings::fogStartDistance = 5.f;
    RenderSettings::fogEndDistance = 15.f;
    RenderSettings::fogDensity = 0.07f;

    struct Case {
        const char* name;
        bool fog;
        engine::FogMode mode;
    };
    for (const Case& c :
         {Case{"off", false, engine::FogMode::Linear}, Case{"linear", true, engine::FogMode::Linear},
          Case{"exponential", true, engine::FogMode::Exponential},
          Case{"squared", true, engine::FogMode::ExponentialSquared}}) {
        // These settings are static and outlast a turn of the loop, so both are set for every
        // case.
        RenderSettings::fog = c.fog;
        RenderSettings::fogMode = c.mode;
        const testsupport::Picture shot = Draw(c.name);
        ASSERT_FALSE(shot.empty());
        // The box's face is 5 mm nearer than its centre.
        const float f = RenderSettings::FogFactor(depth - 0.005f);
        const testsupport::Rgb centre = shot.At(shot.width / 2, shot.height / 2);
        // The factor is the share of fog in the mix. At 0.5, red would be 0.2 + 0.7 * 0.5 = 0.55,
        // or 140. The tolerance of 2 steps leaves room for rounding on the GPU.
        EXPECT_NEAR(centre.r, Byte(base.r + (RenderSettings::fogColor.r - base.r) * f), 2) << c.name;
        EXPECT_NEAR(centre.g, Byte(base.g + (RenderSettings::fogColor.g - base.g) * f), 2) << c.name;
        EXPECT_NEAR(centre.b, Byte(base.b + (RenderSettings::fogColor.b - base.b) * f), 2) << c.name;
        // The lit and the water variants drew their boxes too, 1.6 m (13 pixels) to either side.
        for (const int x : {shot.width / 2 - 13, shot.width / 2 + 13}) {
            // 13 pixels for 1.6 m is about 8 per metre, so a box spans nearly 10 columns and its
            // middle is sampled with room to spare.
            const testsupport::Rgb side = shot.At(x, shot.height / 2);
            EXPECT_GT(side.r + side.g + side.b, 60) << c.name << " at column " << x;
        }
    }
    // Checked once after the loop, when all four modes have been drawn with all three surface
    // kinds.
    EXPECT_FALSE(log.Contains("does not compile")) << "a shader variant failed";
    EXPECT_FALSE(log.Contains("does not link")) << "a shader variant failed";
}

} // namespace
