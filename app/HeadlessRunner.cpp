/*
 * Runs the game with no window, either as automatic matches through RunMatches or as a plain frame
 * loop with a fixed frame time. The plain loop seeds, loads the start scene, ticks, then shuts the
 * engine down.
 */
#include "app/HeadlessRunner.h"

#include "app/MatchRunner.h"
#include "app/ReplayRecorder.h"
#include "app/StartScenes.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <iostream>
#include <memory>

namespace floatfall {

int RunHeadless(const RunOptions& options) {
    if (options.autoplay) return RunMatches(options, std::cout);
    engine::Application::SetHeadless(true);
    // Seeded before the scene loads, so random draws made while loading repeat too.
    engine::Random::InitState(options.seed);
    auto recorder =
        options.record.empty()
            ? nullptr
            : std::make_unique<ReplayRecorder>(RecorderSettings{options.record, 0, false, options.seed});
    engine::SceneManager::LoadSceneImmediate(RegisterStartScenes(options.demo, options.match));
    // Zero or fewer frames means running until something asks to quit.
    if (options.frames > 0)
        engine::Engine::RunFrames(options.frames, options.frameSeconds);
    else
        while (!engine::Application::quitRequested())
            engine::Engine::Tick(options.frameSeconds);
    // Destroyed here so that the recorder finishes before the engine is told to quit and reset.
    recorder.reset();
    engine::Engine::SendApplicationQuit();
    engine::Log::Info("headless run: {} frames, {:.2f} s of game time", engine::Time::frameCount(),
                      engine::Time::time());
    engine::Engine::Reset();
    return 0;
}

} // namespace floatfall
