// The shown advertisement and the shared popups as the game binary draws them (offscreen GL).
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using testsupport::Picture;
using testsupport::Rgb;

bool Near(const Rgb& c, const Rgb& e, int tolerance = 24) {
    return std::abs(c.r - e.r) <= tolerance && std::abs(c.g - e.g) <= tolerance &&
           std::abs(c.b - e.b) <= tolerance;
}

class PreviewScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("floatfall-preview-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Renders one second of the demo scene with `what` shown over it.
    Picture Render(const std::string& what) {
        const fs::path file = dir / (what + ".png");
        const testsupport::GameRun run =
            testsupport::RunGame("--preview " + what + " --screenshot " + file.string() + " --frames 60",
                                 dir / what, testsupport::Display::Offscreen);
        Picture shot;
        if (testsupport::LacksOpenGl(run)) {
            skipped = "no GL context";
            return shot;
        }
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(testsupport::LoadPicture(file, shot)) << run.output;
        return shot;
    }

    fs::path dir;
    std::string skipped;
};

} // namespace

TEST_F(PreviewScreenshot, RewardedVideoCoversTheGameWithItsTagCountdownAndCloseButton) {
    const Picture shot = Render("rewarded");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_EQ(shot.width, 540);
    const int w = shot.width, h = shot.height;
    // The yellow "Advertisement" tag at the top left, the white card in the middle.
    EXPECT_GT(shot.Share(30, 18, 200, 45, [](Rgb c) { return Near(c, {255, 204, 64}); }), 0.4);
    EXPECT_GT(shot.Share(w / 4, h * 65 / 100, 3 * w / 4, h * 68 / 100,
                         [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }),
              0.5);
    // Nothing of the demo's sky or water shows: the bottom is the advertisement's dark purple.
    EXPECT_GT(
        shot.Share(0, h - 60, w, h, [](Rgb c) { return c.r > c.g + 20 && c.b > c.g + 20 && c.r < 140; }),
        0.9);
    // The close button's dark disc at the top right.
    EXPECT_TRUE(shot.At(w - 43, 43).r < 60 || shot.At(w - 55, 43).r < 60);
}

TEST_F(PreviewScreenshot, YesNoPopupShowsBothButtonsOverTheDimmedScene) {
    const Picture shot = Render("YesNoPopup");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    const int w = shot.width, h = shot.height;
    // The panel's buttons: the green yes right of the centre, the red no left of it.
    EXPECT_GT(shot.Share(w / 2 + 30, h / 2 + 60, w / 2 + 150, h / 2 + 110,
                         [](Rgb c) {
                             return Near(c, {77, 199, 115}, 40);
                         }),
              0.5);
    EXPECT_GT(shot.Share(w / 2 - 150, h / 2 + 60, w / 2 - 30, h / 2 + 110,
                         [](Rgb c) {
                             return Near(c, {237, 102, 107}, 40);
                         }),
              0.5);
    // The backdrop darkens the scene around the panel.
    EXPECT_GT(shot.Share(0, h - 100, w, h, [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 110; }), 0.8);
}

TEST_F(PreviewScreenshot, EachPopupDrawsItsPanelAndMainButtonOverTheDimmedScene) {
    struct Box {
        int x0, y0, x1, y1;
    };
    const struct {
        const char* popup;
        Box button;
        Rgb colour;
    } cases[] = {
        {"SettingUI", {95, 465, 255, 655}, {112, 128, 225}},         // the left column of link buttons
        {"NotificationPopup", {170, 550, 370, 610}, {88, 135, 235}}, // OK
        {"GDPRPopup", {170, 645, 370, 705}, {74, 191, 112}},         // Agree
        {"PrivacyStatement", {160, 670, 380, 730}, {74, 191, 112}},  // Accept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        const Picture shot = Render(c.popup);
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        const int w = shot.width, h = shot.height;
        EXPECT_GT(shot.Share(w / 4, h / 3, 3 * w / 4, 2 * h / 3,
                             [](Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }),
                  0.4)
            << "the light panel in the middle";
        EXPECT_GT(shot.Share(c.button.x0, c.button.y0, c.button.x1, c.button.y1,
                             [&](Rgb p) { return Near(p, c.colour, 40); }),
                  0.6);
        EXPECT_GT(shot.Share(0, h - 100, w, h, [](Rgb p) { return p.r < 80 && p.g < 80 && p.b < 110; }), 0.9);
    }
}

TEST(OutsideServicesStart, AnUnknownAdsWordStopsTheGameWithItsName) {
    const fs::path dir = fs::temp_directory_path() / ("floatfall-ads-env-" + std::to_string(::getpid()));
    setenv("FLOATFALL_ADS", "fill=0.5,sometimes", 1);
    const testsupport::GameRun run = testsupport::RunGame("--headless --frames 5", dir);
    unsetenv("FLOATFALL_ADS");
    fs::remove_all(dir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("FLOATFALL_ADS: \"sometimes\" is not a setting"), std::string::npos)
        << run.output;
}
