#pragma once

#include <vector>

namespace engine {

/// A service of the platform layer that joins the frame loop (input, physics, tweens, rendering).
/// Systems are called in ascending `order` within each phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame, before any fixed step: read input.
    virtual void BeginFrame() {}
    /// One physics step of `dt` seconds, after every FixedUpdate of that step.
    virtual void FixedStep(float /*dt*/) {}
    /// After LateUpdate: tweens and other per-frame animation.
    virtual void AfterLateUpdate() {}
    /// Draws the frame (nothing in headless runs).
    virtual void Render() {}
    /// After deferred destruction and scene loads: the frame is over.
    virtual void EndFrame() {}
    /// The engine is being reset (between tests); drop every per-run state.
    virtual void OnReset() {}
};

/// The frame loop. One call of Tick is one frame, in this order: input, fixed steps (FixedUpdate,
/// physics, contact callbacks), Start of new components, Update, main-thread actions, routines
/// waiting for the next frame or for time, LateUpdate, tweens, render, end-of-frame routines,
/// deferred destruction, deferred scene load.
class Engine {
public:
    static void AddSystem(EngineSystem* system, int order);
    static void RemoveSystem(EngineSystem* system);
    /// Runs one frame that took `unscaledSeconds` of real time (a fixed value in tests and headless).
    static void Tick(float unscaledSeconds);
    /// Runs `frames` frames of `secondsPerFrame` each.
    static void RunFrames(int frames, float secondsPerFrame = 1.f / 60.f);
    /// Tears everything down to a fresh start: scenes, routines, queues, time, systems' state.
    static void Reset();

    static void SendApplicationFocus(bool hasFocus);
    static void SendApplicationPause(bool paused);
    /// OnApplicationQuit to every live component.
    static void SendApplicationQuit();

private:
    struct Entry {
        EngineSystem* system;
        int order;
    };
    static std::vector<Entry>& Systems();
};

} // namespace engine
