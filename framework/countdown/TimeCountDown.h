#pragma once

#include "framework/settings/RoundTripDate.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace tarvix::common {

/// A wall-clock cooldown that survives restarts: one reference instant per timer key in the
/// preference store ("FIRST_DAY_CD" + key, round-trip date text), measured against the engine's
/// clock on every query. Nothing ticks. Two timers with the same key share one instant.
class TimeCountDown {
public:
    static inline const std::string FIRST_DAY = "FIRST_DAY_CD";
    static constexpr const char* FMT = RoundTripDate::FMT;
    /// Time units of 100 ns per second.
    static constexpr std::int64_t ticks = 10'000'000;

    /// Writes the initial instant when the store has none for the key (or one that is not a
    /// date, which is reported); an instant already stored is kept.
    TimeCountDown(std::string key, int secondsLimit, bool doneFirstTime = false);

    /// Switches to another key, writing its initial instant when the store has none.
    void CreateKey(std::string key);
    /// The cooldown starts again now.
    void Reset();
    /// Back to the initial instant: now, or `secondsLimit` ago when `doneFirstTime` (elapsed at once).
    void Clear();

    const std::string& Key() const { return key; }
    int SecondsLimit() const { return secondsLimit; }
    /// "FIRST_DAY_CD" followed by the key.
    std::string TimeKey() const { return FIRST_DAY + key; }
    bool HasKey() const;
    DateTime Now() const { return RoundTripDate::Now(); }
    /// The stored instant; now when it is missing, empty or not a date.
    DateTime FirstDay() const;
    void SetFirstDay(DateTime value);
    /// Seconds from FirstDay to now; negative when the clock went back past it.
    double TimeOffset() const;
    bool Done() const { return TimeOffset() >= secondsLimit; }
    /// secondsLimit minus the whole seconds of (TimeOffset modulo secondsLimit): 1..secondsLimit for
    /// a non-negative offset, more than secondsLimit when the clock went back.
    std::chrono::seconds CountdownLoop() const;
    /// Zero when Done, else CountdownLoop.
    std::chrono::seconds Countdown() const;
    /// Countdown as "m:ss" below an hour ("4:05", "0:00"), else "hh:mm:ss" with total hours ("26:00:00").
    std::string TimeShow() const;

    std::string key;
    int secondsLimit;
    bool doneFirstTime;

private:
    DateTime InitialInstant() const;
    void EnsureStoredInstant();
};

} // namespace tarvix::common
