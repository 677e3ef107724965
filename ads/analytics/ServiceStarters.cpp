/*
 * Registers two components with reflection so that content can fill their fields, and starts one
 * SDK from the Awake of each with those values. The analytics starter also asks for a send on
 * pause and on quit.
 */
#include "ads/analytics/ServiceStarters.h"

#include "ads/analytics/Analytics.h"

#include "engine/core/Reflection.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/StartupServices.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(AnalyticsStarter, "AnalyticsStarter") {
    type.Base<engine::Behaviour>()
        .Field("apiKey", &AnalyticsStarter::apiKey)
        .Field("sendIntervalSeconds", &AnalyticsStarter::sendIntervalSeconds);
}

ENGINE_REGISTER_TYPE(InstallAttributionStarter, "InstallAttributionStarter") {
    type.Base<engine::Behaviour>()
        .Field("appKey", &InstallAttributionStarter::appKey)
        .Field("debugLog", &InstallAttributionStarter::debugLog);
}

void AnalyticsStarter::Awake() {
    engine::sdk::AnalyticsService::Start(apiKey, sendIntervalSeconds);
}

void AnalyticsStarter::OnApplicationPause(bool paused) {
    // A resume passes false and sends nothing. Waiting for the quit call is not enough, since a
    // mobile system may end a background app without it.
    if (paused) ir::Analytics::SendNow();
}

void AnalyticsStarter::OnApplicationQuit() {
    ir::Analytics::SendNow();
}

void InstallAttributionStarter::Awake() {
    engine::sdk::InstallAttribution::Start(appKey, debugLog, {});
}

} // namespace floatfall
