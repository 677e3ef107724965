#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

/// A fresh engine per test: no scenes, no routines, time at zero, a fixed seed, a wall clock
/// that moves only when told, and every log line captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `count` frames of `secondsPerFrame` each (60 frames per second by default).
    void Frames(int count, float secondsPerFrame = 1.f / 60.f);

    engine::LogCapture log;
    std::shared_ptr<engine::FakeClock> clock;
};

} // namespace testsupport
