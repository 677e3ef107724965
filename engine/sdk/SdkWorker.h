#pragma once

#include <functional>

namespace engine::sdk {

/// The one worker thread of the outside SDKs' stand-ins: their events and completions are raised
/// here, never on the main thread. Jobs are due on the SDK clock, which the main thread moves to
/// the engine's unscaled time at the start of every frame, so latencies count game time (a revive
/// popup at time scale 0 does not stop an advertisement from loading).
///
/// Lockstep (headless runs and tests): the worker runs jobs only while the main thread waits in
/// Advance, in due order, so the same seed gives the same frame for every event even though the
/// events cross threads. Free-running (the window): the worker runs each job as soon as it is due,
/// concurrently with the frame.
class SdkWorker {
public:
    enum class Mode { Lockstep, FreeRunning };

    static void SetMode(Mode mode);
    static Mode mode();
    /// Runs `job` on the worker once `delaySeconds` of SDK time have passed (thread-safe). Jobs due
    /// at the same moment run in the order posted.
    static void Post(std::function<void()> job, double delaySeconds = 0.0);
    /// Main thread, at the start of every frame: the SDK clock becomes `now` (seconds); in lockstep,
    /// returns once every job due by then has run.
    static void Advance(double now);
    /// The SDK clock (seconds).
    static double Now();
    static bool isOnWorkerThread();
    static int pendingCount();
    /// Drops every queued job, waits for a running one to finish (dropping what it posts too) and
    /// sets the clock back to 0; the thread itself keeps running (engine reset).
    static void Clear();
    /// Ends the thread (process exit); a later Post starts a new one.
    static void Stop();
};

} // namespace engine::sdk
