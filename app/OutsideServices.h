#pragma once

#include <cstdint>

namespace floatfall {

/// Starts the stand-ins of the outside SDKs for this run. FLOATFALL_ADS picks the ad-mediation
/// behaviour (default: a realistic mix in the window, "always" headless); its generator is seeded
/// from --seed; headless and screenshot runs get events in lockstep with the frames so the same seed
/// gives the same run. False, with the reason logged, when FLOATFALL_ADS has an unknown word.
bool StartOutsideServices(bool windowed, bool screenshot, std::uint32_t seed);
/// At quit: sends what analytics still holds and ends the SDK worker.
void StopOutsideServices();

} // namespace floatfall
