// The home screen, the first launch and the shop as the game binary draws them (offscreen GL, 540x960).
#include "screens/settings/PrivacyStatement.h"
#include "tests/support/GameProcess.h"
#include "tests/support/PrefsTest.h"

#include "framework/settings/Settings.h"

#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::Picture;
using testsupport::Rgb;
using Colour = std::function<bool(Rgb)>;

// The colour tests bound channels loosely instead of matching exact values, and they overlap:
// (130, 90, 230) passes Blue, Purple and Greyish alike. A match therefore means something only
// together with the box it is looked for in.
const Colour White = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
// Blue must beat red by more than 80 as well as exceed 180: (40, 120, 220) passes, while the pale
// (150, 150, 220) fails because 220 is not above 230.
const Colour Blue = [](Rgb c) { return c.b > c.r + 80 && c.b > 180; };
// The green channel is what parts this from Red: 101 to 189 counts here, below 110 counts there,
// so a pixel with green at 105 can satisfy both.
const Colour Orange = [](Rgb c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 110; };
const Colour Green = [](Rgb c) { return c.g > c.r + 60 && c.g > c.b + 40; };
const Colour Red = [](Rgb c) { return c.r > 200 && c.g < 110 && c.b < 110; };
const Colour Purple = [](Rgb c) { return c.r > 120 && c.b > 200 && c.g < c.r; };
const Colour Navy = [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 130; };
// Green is not looked at; red has to lie between 101 and 179 with blue more than 25 above it.
const Colour Greyish = [](Rgb c) { return c.b > c.r + 25 && c.r > 100 && c.r < 180; };

// A box is judged by the part of it that has the colour, so text gets a low share (0.15 for the
// level label, whose letters leave most of the box to the background) and a flat panel a high one,
// up to 0.9.
struct Widget {
    const char* what;
    int x0, y0, x1, y1; // pixels from the top left
    Colour colour;
    double share; // at least this part of the box has the colour
};

class HomeScreenshot : public testsupport::PrefsTest {
protected:
    /// Renders one and a half seconds of the game (or of `preview`) for a player with `coins`.
    Picture Render(const std::string& name, bool returning, const std::string& preview = "",
                   const std::string& window = "") {
        // These values are the game's starting state, so they have to be stored before it is
        // launched on the same data directory.
        tarvix::common::Settings::SetCoin(640);
        floatfall::PrivacyStatement::SetAccepted(returning);
        tarvix::common::Settings::SetGdpr(returning);
        // The store is closed before the launch, so that this test no longer holds it open while
        // the game uses the directory.
        engine::Preferences::Close();
        // An empty argument leaves its option out: the shop gives "--preview ShopUI --frames 90",
        // the wide window "--window 960x540 --frames 90".
        const std::string args = (preview.empty() ? "" : "--preview " + preview + " ") +
                                 (window.empty() ? "" : "--window " + window + " ") + "--frames 90";
        std::string failure;
        bool noGl = false;
        Picture picture = testsupport::RenderScreenshot(args, dataDirectory(), name, failure, noGl,
                                                        testsupport::Display::Offscreen);
        // A machine without the graphics context is noted, not failed. GTEST_SKIP cannot stand
        // here, because it returns without a value and this method returns a picture; each test
        // does the skipping itself.
        if (noGl)
            skipped = "no OpenGL 3.3 context on this machine";
        else
            EXPECT_EQ(failure, "");
        return picture;
    }
    // The size is asserted first because the boxes are absolute pixels and mean nothing in a
    // picture of another size. The shares are only expected, so one run reports all the widgets
    // that are off.
    static void Expect(const Picture& shot, std::initializer_list<Widget> widgets, int width = 540,
                       int height = 960) {
        ASSERT_EQ(shot.width, width);
        ASSERT_EQ(shot.height, height);
        for (const Widget& w : widgets)
            EXPECT_GE(shot.Share(w.x0, w.y0, w.x1, w.y1, w.colour), w.share) << w.what;
    }
    // Set by Render when there is no graphics context. Look at it before using the picture that
    // Render returned.
    std::string skipped;
};

TEST_F(HomeScreenshot, TheHomeScreenShowsItsControlsOverTheArena) {
    const Picture shot = Render("home", true);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    Expect(shot, {
                     {"LEVEL label", 180, 105, 360, 150, White, 0.15},
                     {"coin counter", 420, 35, 510, 75, Navy, 0.4},
                     {"name field", 130, 260, 200, 300, White, 0.9},
                     {"shield button", 70, 690, 110, 740, Blue, 0.6},
                     {"blade shield button", 420, 690, 470, 740, Orange, 0.6},
                     {"shop button", 340, 840, 400, 862, Green, 0.6},
                     {"affordable badge", 398, 778, 412, 792, Red, 0.6},
                 });
}

// The boxes follow from the portrait ones: the scale is 540 / 960 = 0.5625, so the layout is about
// 304 pixels wide and starts at x = 328. The name field's left edge, 130 in portrait, lands at 328
// + 73 = 401, and its top, 260, at 146.
TEST_F(HomeScreenshot, AWideWindowKeepsTheWholeLayoutInViewAtItsHeight) {
    const Picture shot = Render("wide", true, "", "960x540");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    // The portrait layout is scaled to fit the window's height and centred; the corners stay in
    // the window's corners, and the lower controls rise above the banner.
    Expect(shot,
           {
               {"settings button", 16, 16, 46, 46, Blue, 0.35},
               {"coin counter", 890, 20, 945, 42, Navy, 0.4},
               {"LEVEL label", 430, 60, 530, 82, White, 0.15},
               {"name field", 400, 145, 430, 170, White, 0.9},
               {"shield button", 365, 368, 470, 378, Blue, 0.6},
               {"blade shield button", 490, 368, 595, 378, Orange, 0.6},
               {"shop button, above the banner", 525, 440, 552, 456, Green, 0.6},
           },
           960, 540);
}

// With `returning` false both the privacy statement and the GDPR setting are stored as not
// accepted.
TEST_F(HomeScreenshot, TheFirstLaunchShowsThePrivacyStatementFirst) {
    const Picture shot = Render("first", false);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    Expect(shot, {
                     {"statement header", 60, 200, 120, 245, Blue, 0.8},
                     {"statement card", 60, 742, 480, 760, White, 0.9},
                     {"accept button", 170, 675, 220, 720, Green, 0.7},
                 });
}

// The preview option opens the shop without a tap. Checking one tab for orange and the other for
// grey shows which of them is open, not just that tabs are drawn.
TEST_F(HomeScreenshot, TheShopShowsItsTabsCharactersAndUnlockButtons) {
    const Picture shot = Render("shop", true, "ShopUI");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    Expect(shot, {
                     {"header", 60, 135, 150, 170, Blue, 0.8},
                     {"open tab", 60, 210, 120, 245, Orange, 0.8},
                     {"other tab", 300, 210, 350, 245, Greyish, 0.8},
                     {"close button", 508, 118, 522, 132, Red, 0.6},
                     {"locked character", 260, 360, 300, 400, Orange, 0.5},
                     {"random unlock for coins, above the banner", 78, 820, 105, 850, Orange, 0.8},
                     {"random unlock for a video, above the banner", 425, 800, 460, 808, Purple, 0.8},
                 });
}

} // namespace
