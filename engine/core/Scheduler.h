#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

/// Runs every routine of the process. Routines are resumed from the scheduler's own loop, never
/// by chaining one coroutine into another, so long chains of quick waits cannot grow the stack.
class Scheduler {
public:
    /// Starts `routine` for `owner` (null: owned by nobody) and runs it up to its first wait.
    static Coroutine Start(Routine routine, Component* owner);
    /// Ends a routine; a running one ends when it next waits. Unknown ids are ignored.
    static void Stop(Coroutine coroutine);
    static void StopAllOwnedBy(const Component& owner);
    static bool IsRunning(Coroutine coroutine);
    static std::size_t Count();

    /// Frame phases (called by the frame loop).
    static void RunFrameWaits();
    static void RunEndOfFrame();
    /// Destroys every routine (engine reset).
    static void Clear();

private:
    friend struct Routine::promise_type::ChildAwaiter;
    struct Task {
        std::uint64_t id = 0;
        Routine::Handle handle;
        ObjectHandle owner;
        bool owned = false;
        long long suspendedFrame = 0;
        bool running = false;
        bool stopRequested = false;
    };
    static std::uint64_t Create(Routine::Handle handle, ObjectHandle owner, bool owned);
    static ObjectHandle OwnerOf(std::uint64_t task, bool& owned);
    /// Resumes a task and everything that becomes ready because it ended.
    static void Run(std::uint64_t id);
    static void Finish(std::uint64_t id, std::vector<std::uint64_t>& ready);
    static void Destroy(std::uint64_t id);
    static bool IsReady(const Task& task, bool endOfFrame);
    static void RunWhere(bool endOfFrame);

    static inline std::unordered_map<std::uint64_t, Task> tasks_;
    static inline std::vector<std::uint64_t> order_; // start order, for a stable resume order
    static inline std::uint64_t nextId_ = 1;
    // Reused buffers, so a frame's routine pass allocates nothing: one ready queue per nesting
    // level of Run (a routine may start another), one snapshot for the frame passes.
    static inline std::deque<std::vector<std::uint64_t>> readyQueues_; // deque: stable references
    static inline int runDepth_ = 0;
    static inline std::vector<std::uint64_t> snapshot_;
    static inline std::vector<std::uint64_t> doomedBuffer_; // reused by StopAllOwnedBy
};

} // namespace engine
