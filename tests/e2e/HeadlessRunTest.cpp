/*
 * Starts the built game as a separate process and checks its exit code and what it prints. The
 * cases are a run of fixed length, command lines it must refuse, a run without an end and a
 * windowed start without a display. RunGame takes the fixture's folder for the game's data, while
 * RunProgram is used where a test has to control the whole command line itself.
 */
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public testsupport::GameFolderTest {};

} // namespace

TEST_F(HeadlessRun, RunsTheRequestedFramesAndExitsCleanly) {
    const testsupport::GameRun run = testsupport::RunGame("--headless --frames 600 --seed 7", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("600 frames"), std::string::npos) << run.output;
    // 600 frames at a step of 1/60 s make 10.00 s, however fast the machine runs them.
    EXPECT_NE(run.output.find("10.00 s of game time"), std::string::npos) << run.output;
}

TEST_F(HeadlessRun, RejectsABadCommandLineInOneLine) {
    // Gives the last case a path that exists but is not a folder.
    std::ofstream(dir / "a-file") << "not a folder";
    // Every case runs with --headless in front. That is why the well-formed window size 720x1280
    // and scale 0.8 are refused as well, while a malformed value is reported for its form.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--frames -3", "--frames: cannot be negative: -3"},
        {"--frames abc", "--frames: not a number: \"abc\""},
        {"--frames 1e999", "--frames: not a number: \"1e999\""},
        {"--data-dir ''", "--data-dir: needs a folder, not an empty path"},
        {"--window 12x5", "--window: not a window size: \"12x5\""},
        {"--window 720by1280", "--window: not a window size: \"720by1280\""},
        {"--window 720x1280", "--headless excludes --window"},
        {"--render-scale 0.5",
         "--render-scale: not a render scale: \"0.5\" (auto, or a number from 0.6 to 1.0)"},
        {"--render-scale fast",
         "--render-scale: not a render scale: \"fast\" (auto, or a number from 0.6 to 1.0)"},
        {"--render-scale 0.8", "--headless excludes --render-scale"},
        {"--data-dir '" + (dir / "a-file").string() + "'",
         "--data-dir: \"" + (dir / "a-file").string() + "\" is a file"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        const testsupport::GameRun run = testsupport::RunProgram(
            testsupport::BuildOutput("app/floatfall"), "--headless " + arguments, testsupport::Display::None);
        EXPECT_NE(run.exitCode, 0);
        // Only the start of the output is compared, so text may follow the message, but the count
        // below holds it all to one line.
        EXPECT_EQ(run.output.substr(0, message.size()), message) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

TEST_F(HeadlessRun, ZeroFramesRunsUntilQuit) {
    // Still running when stopped from outside (124 is timeout's code for that).
    const std::string game = testsupport::BuildOutput("app/floatfall").string();
    // The program started here is `timeout`, with the game as its argument. A game that ended by
    // itself within the 3 seconds would pass on its own exit code instead.
    const testsupport::GameRun run = testsupport::RunProgram(
        "timeout", "3 '" + game + "' --headless --frames 0 --data-dir '" + dir.string() + "'",
        testsupport::Display::None);
    EXPECT_EQ(run.exitCode, 124) << run.output;
}

TEST_F(HeadlessRun, AWindowedRunWithoutADisplaySaysSo) {
    const std::string game = testsupport::BuildOutput("app/floatfall").string();
    // `env -u` removes the display variables, so the test also works on a machine with a desktop.
    const testsupport::GameRun run =
        testsupport::RunProgram("env",
                                "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + game +
                                    "' --frames 0 --demo --data-dir '" + dir.string() + "'",
                                testsupport::Display::None);
    EXPECT_NE(run.exitCode, 0);
    // Where OpenGL is lacking the run fails for that reason, so only the exit code is checked
    // there.
    if (!testsupport::LacksOpenGl(run)) {
        EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    }
}
