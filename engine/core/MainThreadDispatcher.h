#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Hands work from any thread to the main thread. Actions run during the frame's update; a delay
/// counts from the frame the action is picked up, in game time (standing still at time scale 0)
/// or, for EnqueueRealTime, in real time.
class MainThreadDispatcher {
public:
    /// Thread-safe.
    static void Enqueue(std::function<void()> action, float delaySeconds = 0.f);
    /// The same with the delay in real time, for work that must not wait for a frozen game.
    static void EnqueueRealTime(std::function<void()> action, float delaySeconds);
    /// Main thread: runs every action that is due (called by the frame loop).
    static void RunPending();
    /// Drops everything queued (engine reset).
    static void Clear();
    static std::size_t PendingCount();

private:
    struct Item {
        std::function<void()> action;
        float delaySeconds = 0.f;
        bool realTime = false;
        double due = 0.0;
    };
    static inline std::mutex mutex_;
    static inline std::vector<Item> incoming_;
    static inline std::vector<Item> waiting_; // main thread only
};

} // namespace engine
