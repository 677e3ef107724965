/*
 * Moves actions from any thread through a locked inbox into a waiting list, from which RunPending
 * takes and runs those that are due.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Time.h"

namespace engine {

void MainThreadDispatcher::Enqueue(std::function<void()> action, float delaySeconds) {
    std::lock_guard lock(mutex_);
    incoming_.push_back({std::move(action), delaySeconds, 0.0});
}

void MainThreadDispatcher::RunPending() {
    {
        std::lock_guard lock(mutex_);
        for (Item& item : incoming_) {
            // The clock is read at pick-up, not in Enqueue: a 2 second delay picked up at time 10
            // is due at 12.
            item.due = Time::timeAsDouble() + item.delaySeconds;
            waiting_.push_back(std::move(item));
        }
        incoming_.clear();
    }
    // Take the due ones out first: an action may enqueue more.
    std::vector<Item> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // The 1e-9 absorbs rounding in the summed time, which could otherwise cost an extra frame.
        if (it->delaySeconds <= 0.f || Time::timeAsDouble() + 1e-9 >= it->due) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    // The mutex is free by now, so an action may call Enqueue; what it adds waits for the next
    // RunPending.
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
