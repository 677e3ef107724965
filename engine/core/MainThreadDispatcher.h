#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Hands work from any thread to the main thread. Actions run during the frame's update; a delay
/// counts game time from the frame the action is picked up, so it stands still at time scale 0.
class MainThreadDispatcher {
public:
    /// Thread-safe.
    static void Enqueue(std::function<void()> action, float delaySeconds = 0.f);
    /// Main thread: runs every action that is due (called by the frame loop).
    static void RunPending();
    /// Drops everything queued (engine reset).
    static void Clear();
    static std::size_t PendingCount();

private:
    struct Item {
        std::function<void()> action;
        float delaySeconds = 0.f;
        double due = 0.0;
    };
    static inline std::mutex mutex_;
    static inline std::vector<Item> incoming_;
    static inline std::vector<Item> waiting_; // main thread only
};

} // namespace engine
