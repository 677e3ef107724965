#include "engine/sdk/SdkSetup.h"

#include "engine/sdk/AdConfig.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"

#include <cstdlib>
#include <exception>

namespace engine::sdk {

bool StartSdks(const SdkSetup& setup, std::string& error) {
    const std::string text = !setup.ads.empty() ? setup.ads
                                                : std::string(setup.windowed ? AdConfig::WindowedDefault
                                                                             : AdConfig::HeadlessDefault);
    const auto config = AdConfig::Parse(text, error);
    if (!config) return false;
    SdkFrame::Install();
    SdkWorker::SetMode(setup.lockstep ? SdkWorker::Mode::Lockstep : SdkWorker::Mode::FreeRunning);
    AdMediation::Configure(*config, setup.seed, setup.windowed);
    const std::optional<int> failEvery = AnalyticsFailEvery();
    if (!failEvery) {
        // The variable is certainly set here, because an unset or empty one yields 0 rather than
        // none; building a string from getenv's result therefore never meets null.
        error = "FLOATFALL_ANALYTICS: \"" + std::string(std::getenv("FLOATFALL_ANALYTICS")) +
                "\" is not a setting (fail, fail-every=N)";
        return false;
    }
    AnalyticsService::SetFailEvery(*failEvery);
    return true;
}

void StopSdks() {
    try {
        // The final send runs on the calling thread, before the worker that makes the periodic
        // sends is stopped.
        AnalyticsService::SendNow();
    } catch (const std::exception&) {
        // A failing analytics service loses its events; quitting goes on.
    }
    SdkWorker::Stop();
}

} // namespace engine::sdk
