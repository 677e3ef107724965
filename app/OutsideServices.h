#pragma once

#include <cstdint>

namespace floatfall {

/// Starts the stand-ins of the outside SDKs for this run. FLOATFALL_ADS picks the ad-mediation
/// behaviour (default: a realistic mix when a player sits at the window, "always" otherwise); its
/// generator is seeded from --seed; every run gets the events in lockstep with the frames, so the
/// same seed gives the same run and a replay hears each event in its frame. False, with the reason
/// logged, when FLOATFALL_ADS has an unknown word.
bool StartOutsideServices(bool playerInWindow, std::uint32_t seed);
/// At quit: sends what analytics still holds and ends the SDK worker.
void StopOutsideServices();

} // namespace floatfall
