/*
 * Starts the real game without a display and checks its exit code and printed summary, using a
 * temporary folder for each test.
 */
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and the tests of one process apart.
        dir = fs::temp_directory_path() / ("floatfall-e2e-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST_F(HeadlessRun, RunsTheRequestedFramesAndExitsCleanly) {
    const testsupport::GameRun run = testsupport::RunGame("--headless --frames 600 --seed 7", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("600 frames"), std::string::npos) << run.output;
    // Game time advances by a fixed 1/60 s per frame, so 600 frames make 10 s.
    EXPECT_NE(run.output.find("10.00 s of game time"), std::string::npos) << run.output;
}

TEST_F(HeadlessRun, RejectsABadCommandLine) {
    EXPECT_NE(testsupport::RunGame("--headless --frames -3", dir).exitCode, 0);
}
