/*
 * Checks how a scene scale is chosen: fixed by a setting read from text or from a JSON file, or
 * moved by DynamicResolution as frame times come in. The setting tests pin down which inputs are
 * accepted and what stands in for a missing entry. The resolution tests feed whole windows of
 * equal frames through Observe, because the scale moves at the end of a window.
 */
#include "engine/render/RenderScale.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::DynamicResolution;
using engine::RenderScaleSetting;

constexpr double Budget = 1.0 / 60.0;

/// `frames` frames of `seconds` each; the scale after them.
float Observe(DynamicResolution& resolution, int frames, double seconds) {
    for (int i = 0; i < frames; ++i)
        resolution.Observe(seconds, Budget);
    return resolution.scale();
}

TEST(RenderScaleSetting, ReadsAutoOrAScaleFromPointSixToOne) {
    struct Case {
        const char* text;
        bool valid;
        bool automatic;
        float fixed;
    };
    // The range takes in both ends, and the whole text has to be used up, which rules out "0.7x".
    // "nan" is its own case because comparisons with it are false, so a check for too small or too
    // large would not catch it.
    for (const Case& c :
         {Case{"auto", true, true, 1.f}, Case{"0.6", true, false, 0.6f}, Case{"1", true, false, 1.f},
          Case{"1.0", true, false, 1.f}, Case{"0.75", true, false, 0.75f}, Case{"0.59", false, false, 0.f},
          Case{"1.01", false, false, 0.f}, Case{"", false, false, 0.f}, Case{"Auto", false, false, 0.f},
          Case{"0.7x", false, false, 0.f}, Case{"nan", false, false, 0.f}, Case{"-0.8", false, false, 0.f}}) {
        SCOPED_TRACE(c.text);
        const auto parsed = RenderScaleSetting::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(parsed->automatic, c.automatic);
        if (!c.automatic) {
            EXPECT_FLOAT_EQ(parsed->fixed, c.fixed);
        }
    }
    EXPECT_EQ(RenderScaleSetting::Parse("0.7")->Text(), "0.70");
    EXPECT_EQ(RenderScaleSetting{}.Text(), "auto");
}

TEST(RenderScaleSetting, TheSettingsFileNamesTheScaleOrLeavesItAutomatic) {
    testsupport::ScratchDirectory dir("floatfall-render-scale");
    const auto file = [&](const std::string& text) {
        const std::string path = (dir.path() / "Render.json").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load opens the file.
        std::ofstream(path) << text;
        return RenderScaleSetting::Load(path);
    };
    const auto missing = RenderScaleSetting::Load((dir.path() / "none.json").string());
    EXPECT_TRUE(missing.ok());
    EXPECT_TRUE(missing.value.automatic);

    EXPECT_TRUE(file(R"({"renderScale": "auto"})").value.automatic);
    EXPECT_TRUE(file(R"({})").value.automatic);
    const auto number = file(R"({"renderScale": 0.8})");
    ASSERT_TRUE(number.ok());
    EXPECT_FALSE(number.value.automatic);
    EXPECT_FLOAT_EQ(number.value.fixed, 0.8f);
    EXPECT_FLOAT_EQ(file(R"({"renderScale": "0.65"})").value.fixed, 0.65f);

    for (const char* wrong :
         {R"({"renderScale": 0.3})", R"({"renderScale": "fast"})", R"({"renderScale": true})"}) {
        const auto bad = file(wrong);
        ASSERT_FALSE(bad.ok()) << wrong;
        EXPECT_NE(bad.ErrorText().find("/renderScale: expected \"auto\" or a number from 0.6 to 1.0"),
                  std::string::npos)
            << bad.ErrorText();
    }
    EXPECT_FALSE(file(R"({"renderScale": )").ok());
}

TEST(DynamicResolution, ASlowMachineStepsDownSlowlyAndNeverBelowPointSix) {
    DynamicResolution resolution;
    // Within one window nothing moves, however slow the frames.
    EXPECT_FLOAT_EQ(Observe(resolution, DynamicResolution::WindowFrames - 1, 0.030), 1.f);
    // This frame completes the first window, and a full slow window costs one step of 0.05.
    EXPECT_FLOAT_EQ(Observe(resolution, 1, 0.030), 0.95f);
    EXPECT_FLOAT_EQ(Observe(resolution, DynamicResolution::WindowFrames, 0.030), 0.9f);
    EXPECT_FLOAT_EQ(Observe(resolution, 20 * DynamicResolution::WindowFrames, 0.030), 0.6f);
}

TEST(DynamicResolution, OneSlowFrameDoesNotMoveItAndAFastMachineComesBackToFull) {
    DynamicResolution resolution;
    Observe(resolution, DynamicResolution::WindowFrames - 1, 0.010);
    EXPECT_FLOAT_EQ(Observe(resolution, 1, 0.5), 1.f) << "a scene load's long frame is not a slow machine";

    // Four slow windows take four steps, 1 to 0.8. The ten fast ones below are more than the way
    // back needs, so they also show that the scale stops at 1.
    Observe(resolution, 4 * DynamicResolution::WindowFrames, 0.030);
    EXPECT_FLOAT_EQ(resolution.scale(), 0.8f);
    EXPECT_FLOAT_EQ(Observe(resolution, 10 * DynamicResolution::WindowFrames, 0.006), 1.f);
}

TEST(DynamicResolution, AFrameJustInsideTheBudgetHoldsItsScale) {
    DynamicResolution resolution;
    Observe(resolution, 2 * DynamicResolution::WindowFrames, 0.030);
    // The cost grows with the pixel count, the square of the scale: 14 ms * (0.95 / 0.9)^2 is
    // about 15.6 ms of a budget of 16.7.
    ASSERT_FLOAT_EQ(resolution.scale(), 0.9f);
    // 14 ms fits 60 frames a second at 0.9; at 0.95 it would be expected to take 15.6 ms, too close.
    EXPECT_FLOAT_EQ(Observe(resolution, 20 * DynamicResolution::WindowFrames, 0.014), 0.9f);
}

} // namespace
