/*
 * Measures a countdown from a start instant kept as text in PrefStore. Nothing ticks: each query
 * subtracts the stored instant from the current time, so timers with the same stored key share
 * their state. The constructor and CreateKey make sure an instant is stored before queries run.
 */
#include "framework/countdown/TimeCountDown.h"

#include "engine/core/Log.h"
#include "framework/settings/PrefStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvix::common {

TimeCountDown::TimeCountDown(std::string key, int secondsLimit, bool doneFirstTime)
    : key(std::move(key)), secondsLimit(secondsLimit), doneFirstTime(doneFirstTime) {
    EnsureStoredInstant();
}

void TimeCountDown::CreateKey(std::string newKey) {
    key = std::move(newKey);
    EnsureStoredInstant();
}

// A stored date is kept, so creating the object again continues the running countdown.
void TimeCountDown::EnsureStoredInstant() {
    if (HasKey()) {
        const std::string stored = PrefStore::GetString(TimeKey());
        if (stored.empty() || RoundTripDate::Parse(stored)) return;
        // Otherwise the timer would read "now" on every query and never elapse.
        engine::Log::Warning(
            "TimeCountDown: \"{}\" holds \"{}\", which is not a date; starting the timer again", TimeKey(),
            stored);
    }
    SetFirstDay(InitialInstant());
}

void TimeCountDown::Reset() {
    SetFirstDay(Now());
}

// Unlike Reset, this honours doneFirstTime: such a timer goes back to having its full limit behind
// it instead of starting a new wait.
void TimeCountDown::Clear() {
    SetFirstDay(InitialInstant());
}

DateTime TimeCountDown::InitialInstant() const {
    return doneFirstTime ? Now() - std::chrono::seconds{secondsLimit} : Now();
}

bool TimeCountDown::HasKey() const {
    return PrefStore::HasKey(TimeKey());
}

// An unreadable value counts as the current time, which makes the elapsed time about zero.
DateTime TimeCountDown::FirstDay() const {
    const auto parsed = RoundTripDate::Parse(PrefStore::GetString(TimeKey()));
    return parsed ? *parsed : Now();
}

void TimeCountDown::SetFirstDay(DateTime value) {
    PrefStore::SetString(TimeKey(), RoundTripDate::Format(value));
}

double TimeCountDown::TimeOffset() const {
    return std::chrono::duration<double>(Now() - FirstDay()).count();
}

// Repeats without stopping: with a limit of 60 and 130.7 seconds elapsed, the remainder 10.7 is
// cut to 10 and 50 are left. At exactly 120 it gives 60, not 0.
std::chrono::seconds TimeCountDown::CountdownLoop() const {
    const double offset = TimeOffset();
    // A zero limit has no remainder to take; the whole offset stands in for it.
    const double remainder =
        secondsLimit != 0 ? std::fmod(offset, static_cast<double>(secondsLimit)) : offset;
    return std::chrono::seconds{static_cast<long long>(secondsLimit) -
                                static_cast<long long>(std::trunc(remainder))};
}

// Done is asked first because CountdownLoop would begin another round after the limit.
std::chrono::seconds TimeCountDown::Countdown() const {
    return Done() ? std::chrono::seconds{0} : CountdownLoop();
}

std::string TimeCountDown::TimeShow() const {
    // Like a duration's custom format, the parts are shown without a sign.
    const long long total = std::llabs(Countdown().count());
    char text[32];
    // 125 seconds show as 2:05, and 3725 as 01:02:05.
    if (total < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

} // namespace tarvix::common
