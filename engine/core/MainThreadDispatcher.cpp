/*
 * Any thread queues actions under the mutex. RunPending, on the main thread, moves them to
 * waiting_, stamps each with its due time and runs the due ones after the lock is released.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Time.h"

namespace engine {

void MainThreadDispatcher::Enqueue(std::function<void()> action, float delaySeconds) {
    std::lock_guard lock(mutex_);
    incoming_.push_back({std::move(action), delaySeconds, false, 0.0});
}

void MainThreadDispatcher::EnqueueRealTime(std::function<void()> action, float delaySeconds) {
    std::lock_guard lock(mutex_);
    incoming_.push_back({std::move(action), delaySeconds, true, 0.0});
}

namespace {
double Clock(bool realTime) {
    return realTime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
}
} // namespace

void MainThreadDispatcher::RunPending() {
    {
        std::lock_guard lock(mutex_);
        for (Item& item : incoming_) {
            // The delay starts at pickup, not at Enqueue: 2 seconds picked up at clock 10.0 is due
            // at 12.0.
            item.due = Clock(item.realTime) + item.delaySeconds;
            waiting_.push_back(std::move(item));
        }
        incoming_.clear();
    }
    // Take the due ones out first: an action may enqueue more.
    std::vector<Item> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // A delay of zero or less runs in the pass that picks it up. The 1e-9 keeps rounding in
        // the sum from costing an extra frame.
        if (it->delaySeconds <= 0.f || Clock(it->realTime) + 1e-9 >= it->due) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (Item& item : due)
        item.action();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(mutex_);
    incoming_.clear();
    waiting_.clear();
}

std::size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(mutex_);
    return incoming_.size() + waiting_.size();
}

} // namespace engine
