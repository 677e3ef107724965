/*
 * Manages ownership of coroutine frames and carries a wait from co_await to the scheduler: the
 * factory functions build a WaitAwaiter, and suspending moves its request into the routine's
 * promise.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Leaves one owner per frame; otherwise both destructors would destroy it.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    // The deadline counts from suspension, not from the Wait call: suspending at 10.0 with 0.5
    // seconds gives 10.5.
    if (request.kind == WaitRequest::Kind::GameTime) request.until = Time::timeAsDouble() + seconds;
    if (request.kind == WaitRequest::Kind::RealTime) request.until = Time::unscaledTimeAsDouble() + seconds;
    h.promise().wait = std::move(request);
}

WaitAwaiter Wait(float seconds) {
    return WaitAwaiter{WaitRequest(WaitRequest::Kind::GameTime), seconds};
}
WaitAwaiter WaitRealtime(float seconds) {
    return WaitAwaiter{WaitRequest(WaitRequest::Kind::RealTime), seconds};
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitAwaiter a{WaitRequest(WaitRequest::Kind::Predicate)};
    a.request.predicate = std::move(predicate);
    return a;
}
WaitAwaiter NextFrame() {
    return WaitAwaiter{WaitRequest(WaitRequest::Kind::NextFrame)};
}
WaitAwaiter EndOfFrame() {
    return WaitAwaiter{WaitRequest(WaitRequest::Kind::EndOfFrame)};
}

} // namespace engine
