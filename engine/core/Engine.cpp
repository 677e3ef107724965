/*
 * Runs one frame of the game as a fixed chain of phases. Tick asks Time how many fixed steps the
 * frame holds, then passes control in turn to Lifecycle for component callbacks, to the registered
 * systems, and to the dispatcher and Scheduler for queued work. The list of systems is shared by
 * every phase and kept sorted by order. Deferred destruction and scene loading come after
 * rendering, just before the systems' EndFrame.
 */
#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

std::vector<Engine::Entry>& Engine::Systems() {
    // Built on the first call, so a static initialiser in another source file can register a
    // system at any time.
    static std::vector<Entry> systems;
    return systems;
}

void Engine::AddSystem(EngineSystem* system, int order) {
    auto& s = Systems();
    // Adding the same pointer twice keeps the first order; remove the system first to change it.
    if (std::any_of(s.begin(), s.end(), [&](const Entry& e) { return e.system == system; })) return;
    s.push_back({system, order});
    // Equal orders keep the order of adding: A(10), B(0), C(10) run as B, A, C.
    std::stable_sort(s.begin(), s.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void Engine::RemoveSystem(EngineSystem* system) {
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [&](const Entry& e) { return e.system == system; }), s.end());
}

void Engine::Tick(float unscaledSeconds) {
    // Systems may join during the frame; index loops see them from the next phase on.
    auto each = [](auto&& call) {
        auto& s = Systems();
        for (std::size_t i = 0; i < s.size(); ++i)
            call(*s[i].system);
    };
    const int steps = Time::BeginFrame(unscaledSeconds);
    each([](EngineSystem& s) { s.BeginFrame(); });
    Lifecycle::RunStarts();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        Lifecycle::RunFixedUpdate();
        const float dt = Time::fixedDeltaTime();
        each([dt](EngineSystem& s) { s.FixedStep(dt); });
        Time::EndFixedStep();
        // Components enabled during this step get Start here, since FixedUpdate and Update pass
        // over those not started.
        Lifecycle::RunStarts();
    }
    Lifecycle::RunUpdate();
    MainThreadDispatcher::RunPending();
    Scheduler::RunFrameWaits();
    Lifecycle::RunLateUpdate();
    each([](EngineSystem& s) { s.AfterLateUpdate(); });
    each([](EngineSystem& s) { s.Render(); });
    Scheduler::RunEndOfFrame();
    Lifecycle::RunDeferredDestroys();
    SceneManager::ProcessPendingLoad();
    each([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::RunFrames(int frames, float secondsPerFrame) {
    for (int i = 0; i < frames && !Application::quitRequested(); ++i)
        Tick(secondsPerFrame);
}

void Engine::Reset() {
    // Must come before Lifecycle::Reset, which empties its lists without calling OnDisable or
    // OnDestroy.
    SceneManager::UnloadAll();
    Scheduler::Clear();
    MainThreadDispatcher::Clear();
    Lifecycle::Reset();
    Time::Reset();
    Application::ResetForTests();
    for (auto& e : Systems())
        e.system->OnReset();
}

void Engine::SendApplicationFocus(bool hasFocus) {
    Application::focused_ = hasFocus;
    Lifecycle::ForEachLive([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SendApplicationPause(bool paused) {
    Lifecycle::ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    Lifecycle::ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

} // namespace engine
