/*
 * Puts the engine's global state into a known condition before a test and takes it down again
 * afterwards, so that tests sharing one process do not influence each other.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Engine::Reset();
    engine::Application::SetHeadless(true);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Random::InitState(20240601u);
    clock = std::make_shared<engine::FakeClock>();
    // The fixture keeps its own pointer, so a test moves time through the object handed to the
    // engine.
    engine::Clock::Set(clock);
    // Never the player's own data directory: a fresh, empty store per test.
    engine::Preferences::OpenInMemory();
    log.Clear();
}

void EngineTest::TearDown() {
    engine::Engine::Reset();
    engine::Preferences::Close();
    engine::Clock::Set(nullptr);
}

void EngineTest::Frames(int count, float secondsPerFrame) {
    engine::Engine::RunFrames(count, secondsPerFrame);
}

} // namespace testsupport
