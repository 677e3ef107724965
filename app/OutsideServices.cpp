#include "app/OutsideServices.h"

#include "engine/core/Log.h"
#include "engine/sdk/SdkSetup.h"

#include <cstdlib>

namespace floatfall {

bool StartOutsideServices(bool windowed, std::uint32_t seed) {
    engine::sdk::SdkSetup setup;
    setup.windowed = windowed;
    // Every match is recorded, and its replay hears each ad event at the frame it was heard in:
    // events arrive in step with the frames in the window too.
    setup.lockstep = true;
    setup.seed = seed;
    if (const char* ads = std::getenv("FLOATFALL_ADS")) setup.ads = ads;
    std::string error;
    if (engine::sdk::StartSdks(setup, error)) return true;
    engine::Log::Error("{}", error);
    return false;
}

void StopOutsideServices() {
    engine::sdk::StopSdks();
}

} // namespace floatfall
