#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs the game binary with `arguments` and a throw-away data directory; stdout and stderr together.
RunResult RunGame(const std::string& arguments) {
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("floatfall-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    const std::string command =
        std::string(FLOATFALL_GAME_BINARY) + " " + arguments + " --data-dir '" + dataDir.string() + "' 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(dataDir);
    return result;
}

} // namespace

TEST(HeadlessRun, RunsTheRequestedFramesAndExitsCleanly) {
    const RunResult run = RunGame("--headless --frames 600 --seed 7");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("600 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("10.00 s of game time"), std::string::npos) << run.output;
}

TEST(HeadlessRun, RejectsABadCommandLine) {
    const RunResult run = RunGame("--headless --frames -3");
    EXPECT_NE(run.exitCode, 0);
}
