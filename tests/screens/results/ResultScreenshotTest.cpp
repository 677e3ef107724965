// The result screens, popups and the in-match display as the game binary draws them over a match
// played out by a script (--preview), under Xvfb when it is installed.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::Picture;
using testsupport::Rgb;
using Colour = std::function<bool(Rgb)>;

const Colour Orange = [](Rgb c) { return c.r > 220 && c.g > 110 && c.g < 190 && c.b < 90; };
const Colour Blue = [](Rgb c) { return c.b > 220 && c.r < 110 && c.g > 110 && c.g < 190; };
const Colour Purple = [](Rgb c) { return c.b > 200 && c.r > 110 && c.r < 170 && c.g < 130; };
const Colour Green = [](Rgb c) { return c.g > 170 && c.r < 110 && c.b < 130; };
const Colour Gold = [](Rgb c) { return c.r > 200 && c.g > 140 && c.g < 220 && c.b < 110; };
const Colour Pale = [](Rgb c) { return c.r > 190 && c.g > 180 && c.b > 150 && c.r - c.b < 60; };
const Colour Navy = [](Rgb c) { return c.b > c.r + 30 && c.r < 80; };
// The elite's white body: cool white, where the glow behind it is warm.
const Colour CoolWhite = [](Rgb c) { return c.r > 200 && c.b >= c.r && c.b > 220; };

class ResultScreenshot : public testsupport::GameFolderTest {
protected:
    /// Eight seconds of `what` played out on the shipped arena, the last frame read back.
    Picture Render(const std::string& what) {
        const testsupport::Display display =
            testsupport::HasXvfb() ? testsupport::Display::Xvfb : testsupport::Display::Offscreen;
        std::string failure;
        bool noGl = false;
        Picture shot = testsupport::RenderPreview(dir, what, 480, failure, noGl, display);
        if (noGl) {
            skipped = "no GL context";
            return shot;
        }
        EXPECT_EQ(failure, "");
        EXPECT_EQ(shot.width, 540);
        EXPECT_EQ(shot.height, 960);
        return shot;
    }
    /// Share of the pixels of the box (x0, y0)-(x1, y1), rows from the top, that are `colour`.
    static double Share(const Picture& shot, int x0, int y0, int x1, int y1, const Colour& colour) {
        return shot.Share(x0, y0, x1, y1, colour);
    }

    std::string skipped;
};

TEST_F(ResultScreenshot, ResultScreensShowTheirRibbonEmblemAndTheTripleOffer) {
    for (const char* what : {"WinUI", "LoseUI"}) {
        SCOPED_TRACE(what);
        const Picture shot = Render(what);
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        ASSERT_FALSE(shot.empty());
        const bool win = std::string(what) == "WinUI";
        // The ribbon's band above its title: orange for a win, blue for a loss.
        EXPECT_GT(Share(shot, 100, 150, 440, 162, win ? Orange : Blue), 0.9);
        // The emblem: a gold crown, or a blue shield.
        EXPECT_GT(Share(shot, 230, 300, 310, 380, win ? Gold : Blue), 0.2);
        // The green triple button under the earned coins, a video being loaded.
        EXPECT_GT(Share(shot, 110, 664, 430, 674, Green), 0.9);
    }
}

TEST_F(ResultScreenshot, RatingPopupLightsTheChosenStarsOverTheResult) {
    const Picture shot = Render("RateMePopup");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(Share(shot, 100, 212, 440, 224, Orange), 0.9);
    // Four stars chosen: the first four gold, the fifth pale.
    for (int x : {120, 195, 270, 345})
        EXPECT_GT(Share(shot, x - 8, 462, x + 8, 478, Gold), 0.8) << "star at " << x;
    EXPECT_GT(Share(shot, 412, 462, 428, 478, Pale), 0.8);
    EXPECT_GT(Share(shot, 140, 625, 400, 635, Green), 0.9);
}

TEST_F(ResultScreenshot, RewardPopupFillsThreeOfFiveSlotsUnderTheElitesPortrait) {
    const Picture shot = Render("RewardPopup");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(Share(shot, 100, 160, 440, 170, Purple), 0.9);
    // The portrait's dark frame.
    EXPECT_GT(Share(shot, 205, 270, 225, 290, Navy), 0.9);
    for (int x : {116, 192, 268})
        EXPECT_GT(Share(shot, x - 6, 482, x + 6, 494, Gold), 0.8) << "slot at " << x;
    for (int x : {348, 424})
        EXPECT_EQ(Share(shot, x - 6, 482, x + 6, 494, Gold), 0.0) << "slot at " << x;
    EXPECT_GT(Share(shot, 140, 640, 400, 650, Blue), 0.9);
}

TEST_F(ResultScreenshot, ClaimViewShowsTheEliteItselfAboveTheUnlockButton) {
    const Picture shot = Render("RewardClaim");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(Share(shot, 100, 160, 440, 170, Purple), 0.9);
    // No portrait frame: the model stands in the glow instead.
    EXPECT_LT(Share(shot, 200, 260, 340, 410, Navy), 0.05);
    EXPECT_GT(Share(shot, 230, 280, 310, 420, CoolWhite), 0.25);
    EXPECT_GT(Share(shot, 200, 582, 420, 590, Green), 0.9);
}

TEST_F(ResultScreenshot, TheUnlockVideoCoversTheDancingElite) {
    const Picture shot = Render("RewardUnlock");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(shot.empty());
    // The advertisement's dark purple fills the screen, the model included.
    const Colour advert = [](Rgb c) { return c.r > c.g + 20 && c.b > c.g + 20 && c.r < 140; };
    EXPECT_GT(Share(shot, 0, 900, 540, 960, advert), 0.9);
    EXPECT_LT(Share(shot, 230, 280, 310, 420, CoolWhite), 0.01);
}

TEST_F(ResultScreenshot, RunningMatchShowsTheBackButtonAliveCounterAndLeaderboard) {
    const Picture shot = Render("Match");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(Share(shot, 25, 30, 75, 70, Orange), 0.6);
    // The alive counter's crown beside its figure.
    EXPECT_GT(Share(shot, 210, 35, 250, 75, Gold), 0.15);
    // Three compact leaderboard rows under the back button, darker than the sky, in the left third
    // of the screen, and nothing below or beside them.
    const Colour row = [](Rgb c) { return c.b > 130 && c.b < 175 && c.r < 100; };
    for (int y : {107, 133, 159})
        EXPECT_GT(Share(shot, 15, y - 3, 160, y + 3, row), 0.4) << "row at " << y;
    EXPECT_LT(Share(shot, 15, 182, 160, 188, row), 0.05);
    EXPECT_LT(Share(shot, 180, 100, 240, 165, row), 0.05);
}

} // namespace
