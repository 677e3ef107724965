#pragma once

#include "tools/sounds/Biquad.h"
#include "tools/sounds/Oscillator.h"
#include "tools/sounds/Signal.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace sounds {

/// A function of the time in seconds since the layer began (a pitch curve, an envelope, a cutoff).
using Curve = std::function<float(float)>;

/// An oscillator whose pitch and loudness follow curves.
Signal Tone(Wave wave, float seconds, const Curve& hz, const Curve& amplitude, float duty = 0.5f);

/// White noise through a filter whose cutoff (or centre) follows a curve; more `stages` in series
/// make the slopes steeper (a more pitched whoosh).
Signal FilteredNoise(float seconds, std::uint32_t seed, Biquad::Kind kind, const Curve& hz, float q,
                     const Curve& amplitude, int stages = 1);

/// A struck metal or glass partial set: sines at `hz` × each ratio, higher partials dying faster.
Signal Bell(float seconds, float hz, float decay, std::initializer_list<float> ratios);

} // namespace sounds
