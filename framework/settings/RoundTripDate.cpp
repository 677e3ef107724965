/*
 * Converts between instants and the fixed-width text of stored dates. Format shifts the instant by
 * the UTC offset and splits it into calendar and clock fields; Parse reads the same positions back
 * and subtracts the offset, so both ends hold UTC instants and the offset matters only inside the
 * text. Refused text gives an empty optional, not an exception.
 */
#include "framework/settings/RoundTripDate.h"

#include "engine/core/Clock.h"

#include <cstdio>

namespace tarvix::common {

namespace {

/// Reads exactly `count` decimal digits at `at`; false on anything else.
bool Digits(std::string_view text, std::size_t at, std::size_t count, std::int64_t& out) {
    // Checked before any character is read, so text that ends early fails here and callers need no
    // length test of their own.
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool Is(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

} // namespace

DateTime RoundTripDate::Now() {
    return std::chrono::floor<Ticks>(engine::Clock::Current().Now());
}

std::string RoundTripDate::Format(DateTime t) {
    return Format(t, engine::Clock::Current().UtcOffset(
                         std::chrono::time_point_cast<engine::Clock::TimePoint::duration>(t)));
}

std::string RoundTripDate::Format(DateTime t, std::chrono::minutes offset) {
    using namespace std::chrono;
    const DateTime local = t + offset;
    // floor, not a cast, keeps sinceMidnight between 0 and 24 hours before 1970 too: one tick
    // before the epoch becomes 1969-12-31 23:59:59.9999999.
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const Ticks sinceMidnight = local - day;
    const auto h = duration_cast<hours>(sinceMidnight);
    const auto m = duration_cast<minutes>(sinceMidnight - h);
    const auto s = duration_cast<seconds>(sinceMidnight - h - m);
    const Ticks fraction = sinceMidnight - h - m - s;
    // The sign is printed separately, so the division works on the magnitude: -330 minutes gives
    // '-', 330 / 60 = 5 and 330 % 60 = 30, written "-05:30".
    const long long offsetMinutes = offset.count() < 0 ? -offset.count() : offset.count();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(h.count()), static_cast<int>(m.count()),
                  static_cast<int>(s.count()), static_cast<long long>(fraction.count()),
                  offset.count() < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

std::optional<DateTime> RoundTripDate::Parse(std::string_view text) {
    using namespace std::chrono;
    // yyyy-MM-ddTHH:mm:ss.fffffff then Z or ±HH:mm
    std::int64_t y, mo, d, h, mi, s, f;
    // The chain stops at the first mismatch; once it passes, all seven numbers are assigned and
    // the text has at least 27 characters.
    if (!Digits(text, 0, 4, y) || !Is(text, 4, '-') || !Digits(text, 5, 2, mo) || !Is(text, 7, '-') ||
        !Digits(text, 8, 2, d) || !Is(text, 10, 'T') || !Digits(text, 11, 2, h) || !Is(text, 13, ':') ||
        !Digits(text, 14, 2, mi) || !Is(text, 16, ':') || !Digits(text, 17, 2, s) || !Is(text, 19, '.') ||
        !Digits(text, 20, 7, f))
        return std::nullopt;
    minutes offset{0};
    // The exact lengths, 27 + 1 for Z and 27 + 6 for an offset, refuse trailing characters, and
    // testing them first keeps text[27] in range.
    if (text.size() == 28 && text[27] == 'Z') {
        // UTC
    } else if (text.size() == 33 && (text[27] == '+' || text[27] == '-') && Is(text, 30, ':')) {
        std::int64_t oh, om;
        if (!Digits(text, 28, 2, oh) || !Digits(text, 31, 2, om) || oh > 14 || om > 59) return std::nullopt;
        offset = minutes{oh * 60 + om};
        if (text[27] == '-') offset = -offset;
    } else {
        return std::nullopt;
    }
    const year_month_day date{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // ok() refuses dates such as 30 February; a seconds value of 60 is refused as well.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const DateTime local =
        DateTime{sys_days{date}.time_since_epoch()} + hours{h} + minutes{mi} + seconds{s} + Ticks{f};
    // Local time is ahead of UTC by the offset, so 13:45 at +07:00 becomes 06:45 UTC.
    return local - offset;
}

} // namespace tarvix::common
