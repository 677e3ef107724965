// The demo's interface panel as the real renderer draws it (the game binary, offscreen GL).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// Column x, row y from the top.
    Rgb At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    template <class P> double Share(int x0, int y0, int x1, int y1, P pred) const {
        int n = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                n += pred(At(x, y)) ? 1 : 0;
        return all ? static_cast<double>(n) / all : 0.0;
    }
};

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
    Shot Render() {
        const fs::path png = dir / "demo.png", output = dir / "demo.log";
        const std::string command = "SDL_VIDEODRIVER=offscreen '" FLOATFALL_BINARY_DIR
                                    "/app/floatfall' --demo --frames 5 --screenshot '" +
                                    png.string() + "' --data-dir '" + dir.string() + "' > '" +
                                    output.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream log;
        log << std::ifstream(output).rdbuf();
        Shot shot;
        if (status != 0) {
            if (log.str().find("OpenGL") != std::string::npos ||
                log.str().find("SDL video") != std::string::npos ||
                log.str().find("cannot open the window") != std::string::npos)
                skipped = "no GL context: " + log.str();
            else
                ADD_FAILURE() << "floatfall failed (" << status << "):\n" << log.str();
            return shot;
        }
        int channels = 0;
        stbi_uc* data = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 4);
        if (!data) {
            ADD_FAILURE() << "no picture at " << png;
            return shot;
        }
        shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width * shot.height * 4));
        stbi_image_free(data);
        return shot;
    }

    fs::path dir;
    std::string skipped;
};

} // namespace

TEST_F(DemoScreenshot, PanelShowsItsButtonTextAndAClippedScrolledList) {
    const Shot shot = Render();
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
