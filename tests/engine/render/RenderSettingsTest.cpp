/*
 * Checks the fog and sky settings that RenderSettings keeps as static state: the fog factor worked
 * out from them, and their way from a scene's SceneRenderSettings component into that state and
 * back to the defaults on Engine::Reset.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderSettings.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderSettings;

class RenderSettingsTest : public testsupport::EngineTest {};

TEST_F(RenderSettingsTest, LinearFogCoversFromStartToEnd) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10.f;
    RenderSettings::fogEndDistance = 30.f;
    struct Case {
        float depth, expected;
    };
    // Between the two distances the factor is (depth - start) / (end - start), so depth 20 gives
    // 10 / 20 = 0.5; outside them it is held at 0 or 1, also for a negative depth.
    for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{20, 0.5f}, Case{30, 1}, Case{500, 1}, Case{-5, 0}})
        EXPECT_FLOAT_EQ(RenderSettings::FogFactor(c.depth), c.expected) << "depth " << c.depth;
    // Start and end at one distance: a hard edge, never a division by zero.
    RenderSettings::fogStartDistance = RenderSettings::fogEndDistance = 15.f;
    EXPECT_EQ(RenderSettings::FogFactor(14.f), 0.f);
    EXPECT_EQ(RenderSettings::FogFactor(15.f), 1.f);
    RenderSettings::fog = false;
    EXPECT_EQ(RenderSettings::FogFactor(500.f), 0.f);
}

TEST_F(RenderSettingsTest, ASceneCarriesItsFogAndSkyAndTheEngineResetRestoresTheDefaults) {
    engine::GameObject* object = engine::GameObject::Create("Settings");
    // The object stays inactive while the fields are filled in, so that activating it hands over
    // the finished values and not the component's defaults.
    object->SetActive(false);
    auto* settings = object->AddComponent<engine::SceneRenderSettings>();
    settings->fog = true;
    settings->fogColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
    settings->fogStartDistance = 4.f;
    settings->fogEndDistance = 9.f;
    settings->skybox = engine::MaterialLibrary::Load("materials/Sky").value;
    object->SetActive(true);

    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, engine::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(RenderSettings::fogEndDistance, 9.f);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::skybox->shader, engine::ShaderKind::Sky);

    engine::Engine::Reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FALSE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::fogEndDistance, 300.f);
}

} // namespace
