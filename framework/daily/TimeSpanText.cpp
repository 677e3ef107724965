/*
 * Turns a tick count into text by splitting off the fraction, then taking days, hours, minutes and
 * seconds from the whole seconds. The sign is handled apart, so the arithmetic runs on an unsigned
 * magnitude.
 */
#include "framework/daily/TimeSpanText.h"

#include <cstdint>
#include <cstdio>

namespace tarvix::common {

std::string TimeSpanText::Format(Ticks duration) {
    const bool negative = duration < Ticks::zero();
    // The magnitude as unsigned, so that the most negative duration does not overflow.
    std::uint64_t rest = negative ? 0u - static_cast<std::uint64_t>(duration.count())
                                  : static_cast<std::uint64_t>(duration.count());
    constexpr std::uint64_t PerSecond = 10'000'000;
    const std::uint64_t fraction = rest % PerSecond;
    rest /= PerSecond;
    // 93,784 seconds give 4 seconds, 3 minutes, 26 % 24 = 2 hours and 1 day.
    const std::uint64_t seconds = rest % 60, minutes = rest / 60 % 60, hours = rest / 3600 % 24,
                        days = rest / 86400;

    // Even the largest 64-bit magnitude needs only 8 day digits, so the text stays within 26
    // characters.
    char text[64];
    int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    if (days > 0)
        n += std::snprintf(text + n, sizeof text - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(text + n, sizeof text - n, "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes),
                       static_cast<unsigned long long>(seconds));
    if (fraction > 0)
        std::snprintf(text + n, sizeof text - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return text;
}

} // namespace tarvix::common
