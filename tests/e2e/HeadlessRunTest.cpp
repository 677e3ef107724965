#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
protected:
    testsupport::ScratchDirectory scratch{"floatfall-e2e"};
    const fs::path& dir = scratch.path();
};

} // namespace

TEST_F(HeadlessRun, RunsTheRequestedFramesAndExitsCleanly) {
    const testsupport::GameRun run = testsupport::RunGame("--headless --frames 600 --seed 7", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("600 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("10.00 s of game time"), std::string::npos) << run.output;
}

TEST_F(HeadlessRun, RejectsABadCommandLine) {
    EXPECT_NE(testsupport::RunGame("--headless --frames -3", dir).exitCode, 0);
}
