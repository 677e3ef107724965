/*
 * Records or replays a clock's answers, depending on whether inner_ is set. Both queries reduce
 * their answer to an integer and pass it through Take, so times and offsets share one sequence and
 * a replay must ask in the recorded order.
 */
#include "engine/core/TapedClock.h"

#include <utility>

namespace engine {

TapedClock::TapedClock(std::shared_ptr<Clock> inner) : inner_(std::move(inner)) {}

TapedClock::TapedClock() = default;

TapedClock::Reading TapedClock::Take(Reading fallback) const {
    std::lock_guard lock(mutex_);
    if (inner_) {
        readings_.push_back(fallback);
        return fallback;
    }
    // Past the end the last reading is repeated: after a first Feed of 5 and 8, three calls give
    // 5, 8, 8 and set overrun_.
    if (next_ < readings_.size()) return last_ = readings_[next_++];
    overrun_ = true;
    return last_;
}

Clock::TimePoint TapedClock::Now() const {
    const Reading live = inner_ ? inner_->Now().time_since_epoch().count() : 0;
    return TimePoint{TimePoint::duration{Take(live)}};
}

std::chrono::minutes TapedClock::UtcOffset(TimePoint t) const {
    const Reading live = inner_ ? inner_->UtcOffset(t).count() : 0;
    return std::chrono::minutes{Take(live)};
}

std::vector<TapedClock::Reading> TapedClock::TakeReadings() {
    std::lock_guard lock(mutex_);
    std::vector<Reading> out;
    out.swap(readings_);
    return out;
}

void TapedClock::Feed(std::vector<Reading> readings) {
    std::lock_guard lock(mutex_);
    readings_ = std::move(readings);
    next_ = 0;
}

bool TapedClock::overrun() const {
    std::lock_guard lock(mutex_);
    return overrun_;
}

} // namespace engine
