#pragma once

#include "framework/settings/RoundTripDate.h"

#include <string>

namespace tarvix::common {

/// A duration as [-][d.]hh:mm:ss[.fffffff]: a minus sign when negative, whole days and a dot when
/// there is at least one, two-digit hours, minutes and seconds, and seven digits of fraction only
/// when there is one ("23:00:00", "1.02:03:04.5000000", "-00:00:01"). The daily-reward view shows
/// DailyRewards::TimeOffset this way.
class TimeSpanText {
public:
    static std::string Format(Ticks duration);
};

} // namespace tarvix::common
