#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

/// Handle of a started routine, for StopCoroutine or for awaiting it from another routine.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// What a suspended routine waits for; the scheduler resumes it once the condition holds.
struct WaitRequest {
    enum class Kind { Ready, GameTime, RealTime, Predicate, NextFrame, EndOfFrame, Task };
    Kind kind = Kind::Ready;
    double until = 0.0;              // GameTime / RealTime: the clock value to reach
    std::function<bool()> predicate; // Predicate
    std::uint64_t task = 0;          // Task: the routine to outlive

    explicit WaitRequest(Kind k = Kind::Ready) : kind(k) {}
};

/// A C++20 coroutine run by the engine's scheduler: `Routine Blink() { co_await Wait(0.5f); }`.
/// Start it with Behaviour::StartCoroutine, or `co_await` it inside another routine (the inner one
/// runs under the same owner and the outer one goes on when it has ended).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        std::uint64_t task = 0; // set by the scheduler

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(Handle parent);
            void await_resume() const noexcept {}
        };
        struct TaskAwaiter {
            Coroutine target;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(Handle parent);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
        TaskAwaiter await_transform(Coroutine started) { return TaskAwaiter{started}; }
        template <class Awaitable> Awaitable&& await_transform(Awaitable&& a) {
            return static_cast<Awaitable&&>(a);
        }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return ChildAwaiter{child.Release()};
}

/// The awaitable behind Wait, WaitRealtime, WaitUntil, NextFrame and EndOfFrame.
struct WaitAwaiter {
    WaitRequest request;
    double seconds = 0.0; // for the timed kinds: turned into `until` when the routine suspends
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes after `seconds` of game time (stands still while the time scale is 0), at the
/// earliest in the next frame.
WaitAwaiter Wait(float seconds);
/// Resumes after `seconds` of unscaled time, at the earliest in the next frame.
WaitAwaiter WaitRealtime(float seconds);
/// Resumes in the first later frame, after Update, in which `predicate` holds.
WaitAwaiter WaitUntil(std::function<bool()> predicate);
/// Resumes in the next frame, after Update.
WaitAwaiter NextFrame();
/// Resumes at the end of this frame, after rendering.
WaitAwaiter EndOfFrame();

} // namespace engine
