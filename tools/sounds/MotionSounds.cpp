/*
 * Builds two movement effects in numbered variants, mixing filtered noise with tonal layers, then
 * fading and normalising. The variant number shifts pitches and the noise seed, so repeated moves
 * need not sound identical.
 */
#include "tools/sounds/Envelope.h"
#include "tools/sounds/Layers.h"
#include "tools/sounds/Recipes.h"

#include <cmath>
#include <numbers>

namespace sounds {

Signal JumpWhoosh(int variant) {
    // Air rushing past: band-passed noise sweeping upwards with a swell, and a faint rising tone.
    const float length = 0.28f + 0.04f * static_cast<float>(variant);
    const float from = 350.f + 80.f * static_cast<float>(variant);
    const float to = 2200.f + 500.f * static_cast<float>(variant);
    // Rises from 0 to 1 at mid-clip and falls back to 0. It needs t within 0..length: beyond that
    // the sine turns negative, and a negative base with a fractional power gives NaN.
    auto swell = [=](float t) { return std::pow(std::sin(std::numbers::pi_v<float> * t / length), 1.5f); };
    Signal out(length);
    out.Mix(FilteredNoise(
                length, 73 + static_cast<std::uint32_t>(variant), Biquad::Kind::BandPass,
                [=](float t) { return Glide(t, from, to, length); }, 1.6f,
                [=](float t) { return 3.f * swell(t); }, 2),
            0.f);
    const float toneFrom = 260.f + 40.f * static_cast<float>(variant);
    // Climbs one octave in the first 80% of the clip, then holds; variant 0 goes from 260 to 520
    // Hz in 0.224 s.
    out.Mix(Tone(
                Wave::Sine, length,
                [=](float t) { return Glide(t, toneFrom, toneFrom * 2.f, length * 0.8f); },
                [=](float t) { return 0.25f * swell(t); }),
            0.f);
    out.FadeOut(0.03f);
    out.Normalize(0.55f * EffectCeiling);
    return out;
}

Signal BladeSlice(int variant) {
    // A blade cutting through: a bright "shing" of noise sweeping down, a metallic ring, and the
    // dull thump of the hit.
    const float v = static_cast<float>(variant);
    Signal out(0.45f);
    out.Mix(FilteredNoise(
                0.18f, 79 + static_cast<std::uint32_t>(variant), Biquad::Kind::BandPass,
                [=](float t) { return Glide(t, 7000.f - 600.f * v, 1800.f + 200.f * v, 0.12f); }, 1.8f,
                [](float t) { return 2.2f * Percussive(t, 0.004f, 0.045f); }),
            0.f);
    // Starting 0.01 s late, this full-length ring loses its last 0.01 s to the end of the buffer,
    // where the fade hides the cut.
    out.Mix(Bell(0.45f, 2650.f + 420.f * v, 0.16f, {1.f, 1.53f, 2.31f}), 0.01f, 0.3f);
    out.Mix(Tone(
                Wave::Sine, 0.12f, [](float t) { return Glide(t, 220.f, 90.f, 0.05f); },
                [](float t) { return 0.6f * Percussive(t, 0.001f, 0.03f); }),
            0.015f);
    out.FadeOut(0.06f);
    out.Normalize(0.9f * EffectCeiling);
    return out;
}

} // namespace sounds
