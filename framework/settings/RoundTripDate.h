#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace tarvix::common {

/// 100 ns: the resolution at which dates and times are stored.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// An instant, at 100 ns resolution.
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

/// The round-trip date format "O" of stored dates: local date and time with seven fractional
/// digits and the local offset from UTC, 2024-05-01T13:45:30.1234567+07:00. Written and parsed
/// digit by digit, so the locale never matters. The one place that formats and parses it.
class RoundTripDate {
public:
    static constexpr const char* FMT = "O";

    /// The current instant of the engine's clock, truncated to 100 ns.
    static DateTime Now();
    /// `t` as local time at the engine clock's offset from UTC at that instant.
    static std::string Format(DateTime t);
    /// `t` as local time at `offset` from UTC.
    static std::string Format(DateTime t, std::chrono::minutes offset);
    /// The instant named by `text` ("...+07:00", "...-05:30" or "...Z" for UTC); nothing when the
    /// text is not exactly in the format or names no real date or time.
    static std::optional<DateTime> Parse(std::string_view text);
};

} // namespace tarvix::common
