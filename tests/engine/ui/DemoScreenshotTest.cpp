// The demo's interface panel as the real renderer draws it (the game binary, offscreen GL).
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

bool Near(const Rgb& c, const Rgb& e, int tolerance) {
    return std::abs(c.r - e.r) <= tolerance && std::abs(c.g - e.g) <= tolerance &&
           std::abs(c.b - e.b) <= tolerance;
}

bool Whitish(const Rgb& c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// Colours of app/DemoScene.cpp's panel, in bytes.
const Rgb ButtonGreen{51, 191, 77};
const Rgb OddRow{89, 140, 242};
const Rgb EvenRow{64, 115, 217};

class DemoScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("floatfall-ui-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Renders the demo; sets `skipped` when this machine cannot make a GL context.
    Picture Render() {
        std::string failure;
        bool noGl = false;
        Picture shot = testsupport::RenderDemo(dir, "demo", 5, failure, noGl);
        if (noGl)
            skipped = "no GL context: " + failure;
        else if (!failure.empty())
            ADD_FAILURE() << failure;
        return shot;
    }

    fs::path dir;
    std::string skipped;
};

} // namespace

TEST_F(DemoScreenshot, PanelShowsItsButtonTextAndAClippedScrolledList) {
    const Picture shot = Render();
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    // At 540 × 960 the 1080 × 1920 design is drawn at half size: the panel covers x 12..262,
    // y 16..266 (from the top); the button x 62..212, y 66..114 with its label in the middle.
    EXPECT_GT(shot.Share(66, 70, 108, 110, [](Rgb c) { return Near(c, ButtonGreen, 12); }), 0.95);
    EXPECT_GT(shot.Share(168, 70, 208, 110, [](Rgb c) { return Near(c, ButtonGreen, 12); }), 0.95);
    // Just outside the button the panel is dark again.
    EXPECT_LT(shot.At(55, 90).g, 80);
    // The label "PLAY" and the title are drawn: white pixels where the text is, none beside it.
    EXPECT_GT(shot.Share(112, 80, 162, 100, Whitish), 0.08);
    EXPECT_GT(shot.Share(60, 24, 215, 56, Whitish), 0.04);
    EXPECT_EQ(shot.Share(16, 24, 50, 56, Whitish), 0.0);
    // The list is scrolled halfway: its viewport (y 131..256) starts inside the third row, and the
    // rows above it are clipped away.
    EXPECT_TRUE(Near(shot.At(200, 140), EvenRow, 10));
    EXPECT_TRUE(Near(shot.At(200, 175), OddRow, 10));
    EXPECT_FALSE(Near(shot.At(200, 127), EvenRow, 30));
    EXPECT_FALSE(Near(shot.At(200, 127), OddRow, 30));
    // Row labels are drawn inside their rows.
    EXPECT_GT(shot.Share(30, 165, 80, 188, Whitish), 0.1);
}
