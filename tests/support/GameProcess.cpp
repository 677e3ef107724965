/*
 * Runs the game or another program as a child process through the shell, and turns what it
 * printed, how it ended and the screenshot it wrote into values a test can check. The rendering
 * helpers build an argument string and pass through RenderShot, RunGame and RunProgram in turn,
 * then the PNG is decoded into a Picture. A machine without OpenGL is reported separately from
 * other failures, so tests can skip instead of fail.
 */
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The process id keeps parallel test processes apart, and the test name is left out when no test
// is running. Two objects alive in one test need different prefixes, or they share a folder that
// the first to go deletes.
ScratchDirectory::ScratchDirectory(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) +
                                                  (test ? std::string("-") + test->name() : std::string()));
    std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void GameFolderTest::SetUp() {
    dir = std::filesystem::temp_directory_path() /
          ("floatfall-run-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void GameFolderTest::TearDown() {
    std::filesystem::remove_all(dir);
}

// The shell returns 0 only when it finds the command; its output is discarded.
bool HasXvfb() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

// The environment settings are written in front of the command, so they apply to the child alone.
// Leak checking is appended to the caller's options: a value of a=1 becomes a=1:detect_leaks=0.
// The arguments reach the shell unquoted and are split there, so callers must quote paths that
// contain spaces.
GameRun RunProgram(const std::filesystem::path& program, const std::string& arguments, Display display) {
    std::string command;
    if (display != Display::None) {
        // The GL driver is loaded and unloaded by SDL; what it keeps at exit is not ours, and once
        // unloaded it cannot even be named, so leak checking is left to the headless runs.
        command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    }
    if (display == Display::Offscreen) command += "SDL_VIDEODRIVER=offscreen ";
    if (display == Display::Xvfb) command += "SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1280x1280x24' ";
    command += "'" + program.string() + "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    // The default result stands here: exit code -1 and no output.
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.output += buffer.data();
    // Closing the pipe waits for the child and yields a wait status, not an exit code. An end
    // other than a normal exit becomes -1.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

GameRun RunGame(const std::string& arguments, const std::filesystem::path& dataDir, Display display) {
    return RunProgram(BuildOutput("app/floatfall"), arguments + " --data-dir '" + dataDir.string() + "'",
                      display);
}

std::filesystem::path BuildOutput(const std::string& relativePath) {
    return std::filesystem::path(FLOATFALL_BINARY_DIR) / relativePath;
}

// Recognises the case by the game's own error texts, so these strings must match its messages;
// otherwise such a machine fails tests instead of skipping them.
bool LacksOpenGl(const GameRun& run) {
    return run.exitCode != 0 && (run.output.find("cannot create an OpenGL") != std::string::npos ||
                                 run.output.find("cannot open the window") != std::string::npos ||
                                 run.output.find("cannot start SDL video") != std::string::npos);
}

bool LoadPicture(const std::filesystem::path& file, Picture& picture) {
    int channels = 0;
    // Asking for 4 channels makes every pixel RGBA whatever the file holds, which Picture::At
    // relies on. A 540 by 960 picture thus gives 2073600 bytes.
    stbi_uc* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) return false;
    picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return true;
}

namespace {

/// Runs the game with `arguments` on the data in `dataDir`, plus a screenshot of its last frame at
/// `dir`/`name`.png, read back.
Picture RenderShot(const std::filesystem::path& dir, const std::string& name, const std::string& arguments,
                   const std::filesystem::path& dataDir, std::string& failure, bool& skipped,
                   Display display) {
    const std::filesystem::path png = dir / (name + ".png");
    // The scene at the window's own resolution: a picture must not depend on how fast the machine is.
    const GameRun run =
        RunGame(arguments + " --render-scale 1 --screenshot '" + png.string() + "'", dataDir, display);
    Picture picture;
    // Set before the exit code check, because a run without OpenGL also fills in the failure text.
    // Callers should look at skipped first.
    skipped = LacksOpenGl(run);
    if (run.exitCode != 0) {
        failure = "floatfall exited with " + std::to_string(run.exitCode) + ":\n" + run.output;
        return picture;
    }
    if (!LoadPicture(png, picture)) failure = "no picture at " + png.string() + ":\n" + run.output;
    // Reached only after a run that exited with 0, so a failed run leaves no copy.
    if (const char* keep = std::getenv("FLOATFALL_KEEP_SHOTS"))
        RunProgram("/bin/cp", "'" + png.string() + "' '" + keep + "'", Display::None);
    return picture;
}

} // namespace

// The same folder holds the picture and the game's data, so repeated calls with one folder start
// from what the earlier run saved.
Picture RenderScreenshot(const std::string& arguments, const std::filesystem::path& dir,
                         const std::string& name, std::string& failure, bool& skipped, Display display) {
    return RenderShot(dir, name, arguments, dir, failure, skipped, display);
}

// The frame count fixes how far the demo has advanced when the picture of the last frame is taken.
Picture RenderDemo(const std::filesystem::path& dir, const std::string& name, int frames,
                   std::string& failure, bool& skipped, Display display) {
    return RenderScreenshot("--demo --frames " + std::to_string(frames), dir, name, failure, skipped,
                            display);
}

Picture RenderPreview(const std::filesystem::path& dir, const std::string& what, int frames,
                      std::string& failure, bool& skipped, Display display) {
    // Each preview starts from data of its own: what one earns must not change the next.
    return RenderShot(dir, what, "--preview " + what + " --frames " + std::to_string(frames), dir / what,
                      failure, skipped, display);
}

} // namespace testsupport
