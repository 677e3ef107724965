#pragma once

#include <cstdint>
#include <string>

namespace engine::sdk {

/// How the game process runs the outside SDKs' stand-ins.
struct SdkSetup {
    /// The player can end shown advertisements (a window); headless they end by themselves.
    bool windowed = false;
    /// Events arrive in lockstep with the frames (headless runs, screenshots): the same seed gives
    /// the same run. Otherwise the worker delivers them as soon as they are due.
    bool lockstep = true;
    /// Seed of the ad-mediation stand-in's own generator.
    std::uint32_t seed = 0;
    /// The FLOATFALL_ADS text; empty takes the default for `windowed`.
    std::string ads;
};

/// Configures every stand-in (FLOATFALL_ADS, FLOATFALL_ANALYTICS) and joins the frame loop.
/// False, with `error` naming the bad word, when FLOATFALL_ADS cannot be read.
bool StartSdks(const SdkSetup& setup, std::string& error);
/// At quit: sends the buffered analytics events (a failing service is ignored) and ends the worker.
void StopSdks();

} // namespace engine::sdk
