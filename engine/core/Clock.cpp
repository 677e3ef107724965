/*
 * Keeps the installed clock in a function-local static, built as the system clock on first use,
 * and derives the local time offset.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

namespace {
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

const Clock& Clock::Current() {
    return *Installed();
}

std::shared_ptr<Clock> Clock::CurrentShared() {
    return Installed();
}

void Clock::Set(std::shared_ptr<Clock> clock) {
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::chrono::minutes SystemClock::UtcOffset(TimePoint t) const {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    // tm_gmtoff is in seconds east of UTC: 19800 gives 330 minutes.
    return std::chrono::minutes{local.tm_gmtoff / 60};
}

} // namespace engine
