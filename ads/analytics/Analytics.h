#pragma once

#include "engine/sdk/AnalyticsEvent.h"

#include <string>

namespace ir {

/// The one way game code reports analytics. Every call hands its event to a service and drops
/// any exception on the way without a message: an unavailable or failing service costs the game
/// nothing. Callable from any thread. No state.
class Analytics {
public:
    /// Parameters in the order the event table lists them; values are text or 32-bit integers.
    using Parameters = engine::sdk::AnalyticsParams;

    /// A game event with its parameters, to the analytics SDK.
    static void LogEvent(const std::string& name, const Parameters& parameters);
    /// A custom event without parameters, to the engine's analytics service.
    static void LogEvent(const std::string& name);
    /// A custom event with one text parameter, to the engine's analytics service.
    static void LogEventString(const std::string& name, const std::string& parameterName,
                               const std::string& data);
    /// Asks the analytics SDK to send its buffered events now (after "level_start" and "level_finish").
    static void SendNow();
};

} // namespace ir
