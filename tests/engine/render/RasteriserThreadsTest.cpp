/*
 * Checks that the rasteriser's thread count grows with the cores up to a limit, and that a value
 * already in LP_NUM_THREADS is kept.
 */
#include "engine/render/RasteriserThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace Threads = engine::RasteriserThreads;

TEST(RasteriserThreads, SeveralPerCoreUpToTheDriversLimit) {
    EXPECT_EQ(Threads::ForCores(1), Threads::PerCore);
    EXPECT_EQ(Threads::ForCores(2), 2 * Threads::PerCore);
    EXPECT_EQ(Threads::ForCores(64), Threads::Most);
    EXPECT_EQ(Threads::ForCores(0), Threads::PerCore);
}

TEST(RasteriserThreads, ASettingInTheEnvironmentIsKept) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied before the first setenv, because the pointer from getenv may not survive a change to
    // the environment. The end of the test restores this value.
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "3", 1);
    EXPECT_EQ(Threads::Choose(), 0);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    unsetenv("LP_NUM_THREADS");
    const int chosen = Threads::Choose();
    EXPECT_GE(chosen, Threads::PerCore);
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), std::to_string(chosen));
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

} // namespace
