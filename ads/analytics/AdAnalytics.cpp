/*
 * Reads reachability anew for each advertisement event, so the connection value describes the
 * moment of logging, then hands the four parameters to Analytics.
 */
#include "ads/analytics/AdAnalytics.h"

#include "ads/analytics/Analytics.h"

#include "engine/sdk/Reachability.h"

namespace ir {

std::int32_t Connection() {
    return engine::sdk::Reachability::isOnline() ? 1 : 0;
}

void LogAdEvent(const std::string& event, const std::string& adType, const std::string& placement,
                const std::string& result) {
    Analytics::LogEvent(
        event,
        {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", Connection()}});
}

} // namespace ir
