#pragma once

#include <chrono>
#include <memory>

namespace engine {

/// The wall clock: the one place that reads the real date and time. Tests replace it with a
/// clock that moves only when told.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    /// Offset of local time from UTC at `t`.
    virtual std::chrono::minutes UtcOffset(TimePoint t) const = 0;

    static const Clock& Current();
    /// The installed clock itself, for a clock that wraps it.
    static std::shared_ptr<Clock> CurrentShared();
    /// Installs `clock` (null restores the system clock).
    static void Set(std::shared_ptr<Clock> clock);
};

/// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
    std::chrono::minutes UtcOffset(TimePoint t) const override;
};

/// A clock for tests: starts at a fixed instant with a fixed offset and moves by Advance.
class FakeClock final : public Clock {
public:
    explicit FakeClock(TimePoint start = TimePoint{std::chrono::seconds{1'767'225'600}}, // 2026-01-01 UTC
                       std::chrono::minutes offset = std::chrono::minutes{0})
        : now_(start), offset_(offset) {}
    TimePoint Now() const override { return now_; }
    std::chrono::minutes UtcOffset(TimePoint) const override { return offset_; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }
    void AdvanceSeconds(double s) {
        now_ +=
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s));
    }
    void SetNow(TimePoint t) { now_ = t; }
    void SetOffset(std::chrono::minutes offset) { offset_ = offset; }

private:
    TimePoint now_;
    std::chrono::minutes offset_;
};

} // namespace engine
