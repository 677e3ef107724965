#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::sdk {

/// A parameter value of an analytics event: text or a 32-bit integer.
using AnalyticsValue = std::variant<std::string, std::int32_t>;
/// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

/// One reported event as the analytics stand-ins keep it.
struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
    /// UTC instant of the report, "2026-12-23T10:00:00.000Z".
    std::string time;
};

/// The analytics services' error when they are made to fail (FLOATFALL_ANALYTICS=fail).
struct AnalyticsUnavailable : std::runtime_error {
    AnalyticsUnavailable() : std::runtime_error("analytics service unavailable") {}
};

} // namespace engine::sdk
