#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::Picture;
using testsupport::Rgb;

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << expected.r << ", "
           << expected.g << ", " << expected.b << ") ± " << tolerance;
}

Rgb Bytes(float r, float g, float b) {
    return {static_cast<int>(r * 255.f + 0.5f), static_cast<int>(g * 255.f + 0.5f),
            static_cast<int>(b * 255.f + 0.5f)};
}

// The demo scene's colours (app/DemoScene.cpp).
const Rgb Fog = Bytes(0.7f, 0.8f, 0.9f);
const Rgb SkyTop = Bytes(0.2f, 0.42f, 0.86f);
const Rgb SkyHorizon = Bytes(0.9f, 0.93f, 0.98f);

bool IsParticle(const Rgb& c) {
    return c.r > 225 && c.g > 200 && c.b < 140;
}
bool IsMagentaCut(const Rgb& c) {
    // Lit (0.95, 0.15, 0.55): the red box has far less blue, the violet capsule far more.
    return c.r > 200 && c.g < 110 && c.b > 120 && c.b < 230;
}

/// Renders the demo through the game binary on the offscreen video driver.
class ScreenshotTest : public ::testing::Test {
protected:
    /// Renders `frames` frames of the demo into `name`.png; `skipped` says so when no GL context can be made.
    Picture Demo(const std::string& name, int frames,
                 testsupport::Display display = testsupport::Display::Offscreen) {
        std::string failure;
        bool noGl = false;
        Picture picture = testsupport::RenderDemo(dir, name, frames, failure, noGl, display);
        if (noGl)
            skipped = "no OpenGL 3.3 context on this machine: " + failure;
        else if (!failure.empty())
            ADD_FAILURE() << failure;
        return picture;
    }

    testsupport::ScratchDirectory scratch{"floatfall-shots"};
    const fs::path& dir = scratch.path();
    std::string skipped;
};

TEST_F(ScreenshotTest, TheDemoShowsSkyFogTheLitMeshAndParticlesWhereTheyBelong) {
    const Picture shot = Demo("demo", 10);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // Sky: the top row is a blend of the sky material's two colours, not the fog behind it.
    const Rgb top = shot.At(270, 4);
    EXPECT_FALSE(Near(top, Fog, 6)) << "the sky was not drawn";
    EXPECT_GE(top.r, SkyTop.r - 2);
    EXPECT_LE(top.r, SkyHorizon.r + 2);
    EXPECT_GT(top.b, top.r + 40);

    // Far water just under the horizon (about 100 m away, fog ends at 40 m) is all fog.
    EXPECT_TRUE(Near(shot.At(270, 285), Fog, 3));
    EXPECT_TRUE(Near(shot.At(60, 285), Fog, 3));

    // The red box is in the middle of the view, lit (brighter than ambient light alone gives).
    const Rgb box = shot.At(270, 480);
    EXPECT_GT(box.r, 170);
    EXPECT_LT(box.g, 90);
    EXPECT_LT(box.b, 90);

    // Near water at the bottom is blue.
    const Rgb sea = shot.At(270, 950);
    EXPECT_GT(sea.b, sea.r + 60);

    // The burst of yellow particles floats to the right of the box.
    EXPECT_GT(shot.Count(380, 300, 540, 480, IsParticle), 1500);
    EXPECT_EQ(shot.Count(0, 300, 270, 480, IsParticle), 0);

    // Handedness: the magenta cut face is at x = -0.9, so on the left half of the picture.
    EXPECT_GT(shot.Count(0, 500, 270, 700, IsMagentaCut), 200);
    EXPECT_EQ(shot.Count(270, 500, 540, 700, IsMagentaCut), 0);
}

TEST_F(ScreenshotTest, TheSameFramesGiveTheSamePictureAndTheBurstFadesAway) {
    const Picture first = Demo("first", 10);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    const Picture second = Demo("second", 10);
    ASSERT_FALSE(first.rgba.empty());
    EXPECT_TRUE(first.rgba == second.rgba) << "two runs of the same frames differ";

    // The particles live at most 3.5 s: after 4 s of frames none is left.
    const Picture later = Demo("later", 240);
    ASSERT_FALSE(later.rgba.empty());
    EXPECT_EQ(later.Count(380, 300, 540, 480, IsParticle), 0);
    EXPECT_TRUE(Near(later.At(270, 285), Fog, 3));
}

TEST_F(ScreenshotTest, ARealWindowOnXvfbShowsTheSamePicture) {
    if (!testsupport::HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed (./dev setup installs it)";
    const Picture offscreen = Demo("offscreen", 10);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    const Picture windowed = Demo("xvfb", 10, testsupport::Display::Xvfb);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_EQ(windowed.width, offscreen.width);
    ASSERT_EQ(windowed.height, offscreen.height);
    // Same driver, same frames: at most rounding apart.
    long long difference = 0;
    for (std::size_t i = 0; i < offscreen.rgba.size(); ++i)
        difference += std::abs(offscreen.rgba[i] - windowed.rgba[i]);
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(offscreen.rgba.size()), 1.0);
}

} // namespace

TEST_F(ScreenshotTest, AWindowedRunTakesItsSceneScaleFromTheSettingsFileUnlessToldOtherwise) {
    // A copy of the content whose render settings file says what each case needs.
    const fs::path content = dir / "content";
    fs::copy(FLOATFALL_CONTENT_DIR, content, fs::copy_options::recursive);
    struct Case {
        const char* settings;
        const char* flag;
        const char* logged;
        const char* problem = "";
    };
    // A wrong entry is reported and the scale follows the frame time.
    for (const Case& c : {Case{R"({"renderScale": "auto"})", "", "(auto)"},
                          Case{R"({"renderScale": 0.7})", "", "scene scale 0.70 (0.70)"},
                          Case{R"({"renderScale": 0.7})", "--render-scale auto", "(auto)"},
                          Case{R"({"renderScale": 0.1})", "", "(auto)",
                               "/renderScale: expected \"auto\" or a number from 0.6 to 1.0"}}) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.flag);
        std::ofstream(content / "settings" / "Render.json") << c.settings;
        const testsupport::GameRun run =
            testsupport::RunGame("--demo --frames 2 --content-dir '" + content.string() + "' --screenshot '" +
                                     (dir / "shot.png").string() + "' " + c.flag,
                                 dir / "data", testsupport::Display::Offscreen);
        if (testsupport::LacksOpenGl(run)) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
    }
}

TEST_F(ScreenshotTest, AProfilingRunLeavesOutTheNamedPartsOfThePictureOnly) {
    const fs::path png = dir / "omitted.png";
    const testsupport::GameRun run = testsupport::RunProgram(
        "/usr/bin/env",
        "FLOATFALL_RENDER_OMIT=particles,lighting '" + testsupport::BuildOutput("app/floatfall").string() +
            "' --demo --frames 10 --data-dir '" + (dir / "data").string() +
            "' --render-scale 1 --screenshot '" + png.string() + "'",
        testsupport::Display::Offscreen);
    if (testsupport::LacksOpenGl(run)) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("FLOATFALL_RENDER_OMIT: no part \"lighting\""), std::string::npos)
        << run.output;
    Picture shot;
    ASSERT_TRUE(testsupport::LoadPicture(png, shot));
    EXPECT_EQ(shot.Count(380, 300, 540, 480, IsParticle), 0) << "the burst was drawn";
    EXPECT_GT(shot.At(270, 480).r, 170) << "the red box went too";
}
