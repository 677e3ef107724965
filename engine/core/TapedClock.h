#pragma once

#include "engine/core/Clock.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// A wall clock whose every reading is written down, or played back. Recording, it asks the clock
/// it wraps and keeps each answer; replaying, it answers with the kept readings in order, so a
/// cooldown or a date decides in the replay as it did in the match. Thread-safe.
class TapedClock final : public Clock {
public:
    /// One answer: Now in clock ticks, or an offset in minutes.
    using Reading = std::int64_t;

    /// Records the answers of `inner`.
    explicit TapedClock(std::shared_ptr<Clock> inner);
    /// Plays back: answers come from Feed.
    TapedClock();

    TimePoint Now() const override;
    std::chrono::minutes UtcOffset(TimePoint t) const override;

    /// Recording: the readings since the last call.
    std::vector<Reading> TakeReadings();
    /// Replaying: the readings the coming frame will ask for (those left over are dropped).
    void Feed(std::vector<Reading> readings);
    /// Replaying: the game asked more often than it did in the recording.
    bool overrun() const;

private:
    Reading Take(Reading fallback) const;
    std::shared_ptr<Clock> inner_;
    mutable std::mutex mutex_;
    mutable std::vector<Reading> readings_;
    mutable std::size_t next_ = 0;
    mutable Reading last_ = 0;
    mutable bool overrun_ = false;
};

} // namespace engine
