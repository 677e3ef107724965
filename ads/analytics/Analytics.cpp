/*
 * Forwards each call to one of two engine services inside Swallow, so the caller gets a normal
 * return even when the service throws. Events with a parameter list and SendNow go to
 * AnalyticsService, the other two calls to EngineAnalytics.
 */
#include "ads/analytics/Analytics.h"

#include "engine/sdk/AnalyticsService.h"

namespace ir {
namespace {

// The facade's one rule: nothing a service throws reaches the game.
template <class F> void Swallow(F&& call) {
    try {
        call();
    } catch (...) {
    }
}

} // namespace

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
    Swallow([&] { engine::sdk::AnalyticsService::LogEvent(name, parameters); });
}

void Analytics::LogEvent(const std::string& name) {
    Swallow([&] { engine::sdk::EngineAnalytics::CustomEvent(name); });
}

void Analytics::LogEventString(const std::string& name, const std::string& parameterName,
                               const std::string& data) {
    Swallow([&] { engine::sdk::EngineAnalytics::CustomEvent(name, {{parameterName, data}}); });
}

void Analytics::SendNow() {
    Swallow([] { engine::sdk::AnalyticsService::SendNow(); });
}

} // namespace ir
