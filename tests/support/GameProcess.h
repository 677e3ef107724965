#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// What a run of the game binary printed (stdout and stderr together) and how it ended.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

/// Where a run of the game binary shows its window.
enum class Display {
    None,      // headless runs
    Offscreen, // SDL's offscreen video driver: a real GL context with no X server
    Xvfb,      // a real window on a virtual X server (xvfb-run)
};

/// A fresh folder under the system's temporary directory, named after `prefix`, the process and the
/// running test; removed with everything in it when the object goes.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A fresh folder per test for a run's data or content, named after the test and removed after it.
class GameFolderTest : public ::testing::Test {
protected:
    ScratchDirectory scratch{"floatfall-run"};
    const std::filesystem::path& dir = scratch.path();
};

/// Runs `program` with `arguments` (output of both streams captured) on `display`.
GameRun RunProgram(const std::filesystem::path& program, const std::string& arguments, Display display);

/// A file of this build tree, e.g. "app/floatfall".
std::filesystem::path BuildOutput(const std::string& relativePath);

/// Runs the game binary with `arguments` and `--data-dir dataDir`.
GameRun RunGame(const std::string& arguments, const std::filesystem::path& dataDir,
                Display display = Display::None);

/// Whether xvfb-run is installed (./dev setup installs it).
bool HasXvfb();

/// True when a windowed run failed only because this machine cannot make an OpenGL context.
bool LacksOpenGl(const GameRun& run);

struct Rgb {
    int r, g, b;
};

/// A PNG written by the game, read back.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    /// Pixel at column x, row y counted from the top.
    Rgb At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    template <class Pred> int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
    template <class Pred> double Share(int x0, int y0, int x1, int y1, Pred pred) const {
        const int all = (x1 - x0) * (y1 - y0);
        return all > 0 ? static_cast<double>(Count(x0, y0, x1, y1, pred)) / all : 0.0;
    }
};

/// Reads a PNG as RGBA; false when it is missing or unreadable.
bool LoadPicture(const std::filesystem::path& file, Picture& picture);

/// Runs the game with `arguments` and a screenshot into `dir`/`name`.png and reads it back. On
/// failure the picture is empty and `failure` says why; `skipped` is set when the machine has no
/// OpenGL. With FLOATFALL_KEEP_SHOTS set to a folder, the picture is also copied there.
Picture RenderScreenshot(const std::string& arguments, const std::filesystem::path& dir,
                         const std::string& name, std::string& failure, bool& skipped,
                         Display display = Display::Offscreen);

/// Renders `frames` frames of the demo scene into `dir`/`name`.png and reads it back. On failure the
/// picture is empty and `failure` says why; `skipped` is set when the machine has no OpenGL.
Picture RenderDemo(const std::filesystem::path& dir, const std::string& name, int frames,
                   std::string& failure, bool& skipped, Display display = Display::Offscreen);

} // namespace testsupport
