/*
 * Builds five one-shot impact effects, each by adding short layers into one fixed-length buffer. A
 * layer's pitch, cutoff and loudness are curves of its own time, counted from where that layer
 * starts, not from the start of the clip. Each function ends with a fade and then a normalise, so
 * the final peak holds whatever the layer gains add up to. Random generators and their fixed seeds
 * are local, so the functions share no state.
 */
#include "tools/sounds/Envelope.h"
#include "tools/sounds/Layers.h"
#include "tools/sounds/Noise.h"
#include "tools/sounds/Recipes.h"

namespace sounds {

Signal LandingThud() {
    // Feet on a platform: a low sine that drops in pitch, and a muffled scuff of noise.
    Signal out(0.3f);
    out.Mix(Tone(
                Wave::Sine, 0.3f, [](float t) { return Glide(t, 140.f, 55.f, 0.12f); },
                [](float t) { return Percussive(t, 0.002f, 0.06f); }),
            0.f);
    out.Mix(FilteredNoise(
                0.12f, 41, Biquad::Kind::LowPass, [](float t) { return Glide(t, 1200.f, 300.f, 0.08f); },
                0.8f, [](float t) { return 0.6f * Percussive(t, 0.001f, 0.025f); }),
            0.f);
    out.FadeOut(0.04f);
    // Sets the peak to 0.85 × 0.5 = 0.425. The gains above only balance the layers against each
    // other; raising them all together changes nothing.
    out.Normalize(0.85f * EffectCeiling);
    return out;
}

Signal BumpThud() {
    // Two bodies colliding: a rubbery "bonk" (a falling triangle), a punch of low sine and a short
    // slap of noise.
    Signal out(0.35f);
    out.Mix(Tone(
                Wave::Triangle, 0.35f, [](float t) { return Glide(t, 330.f, 150.f, 0.1f); },
                [](float t) { return 0.7f * Percussive(t, 0.002f, 0.07f); }),
            0.f);
    out.Mix(Tone(
                Wave::Sine, 0.3f, [](float t) { return Glide(t, 180.f, 60.f, 0.08f); },
                [](float t) { return Percussive(t, 0.001f, 0.05f); }),
            0.f);
    out.Mix(FilteredNoise(
                0.06f, 43, Biquad::Kind::LowPass, [](float) { return 2500.f; }, 0.7f,
                [](float t) { return 0.7f * Percussive(t, 0.0005f, 0.008f); }),
            0.f);
    // Saturation depends on level, so here scaling all the layers together does change the tone.
    // It must come before Normalize, or the final peak would shift.
    out.Saturate(1.5f);
    out.FadeOut(0.05f);
    out.Normalize(0.9f * EffectCeiling);
    return out;
}

Signal TrainSmash() {
    // A heavy impact: a deep boom, a crash of noise closing down, and debris rattling after it.
    Signal out(1.4f);
    out.Mix(Tone(
                Wave::Sine, 1.2f, [](float t) { return Glide(t, 90.f, 32.f, 0.4f); },
                [](float t) { return Percussive(t, 0.003f, 0.25f); }),
            0.f);
    out.Mix(FilteredNoise(
                1.2f, 47, Biquad::Kind::LowPass, [](float t) { return Glide(t, 6000.f, 250.f, 0.9f); }, 0.9f,
                [](float t) { return 0.9f * Percussive(t, 0.002f, 0.28f); }),
            0.f);
    Noise timing(53);
    for (int i = 0; i < 14; ++i) {
        // Multiplying two random factors crowds the debris towards the impact. Starts lie between
        // 0.08 and 0.78 s; factors of 0.5 and 0.6 give 0.29 s.
        const float at = 0.08f + 0.7f * timing.Range(0.f, 1.f) * timing.Range(0.2f, 1.f);
        const float centre = timing.Range(900.f, 3500.f);
        // Later pieces are quieter: 0.46 for a start at 0.08 s, 0.11 at 0.78 s.
        const float loud = 0.5f * (1.f - at);
        out.Mix(FilteredNoise(
                    0.08f, 100 + static_cast<std::uint32_t>(i), Biquad::Kind::BandPass,
                    [=](float) { return centre; }, 4.f,
                    [=](float t) { return 3.f * loud * Percussive(t, 0.0005f, 0.015f); }),
                at);
    }
    out.Saturate(2.f);
    out.FadeOut(0.2f);
    out.Normalize(EffectCeiling);
    return out;
}

Signal ShieldBreak() {
    // A glassy shatter: many bright pings scattered over a moment, a hiss, and a tone powering down.
    Signal out(0.9f);
    out.Mix(FilteredNoise(
                0.4f, 59, Biquad::Kind::HighPass, [](float) { return 3500.f; }, 0.7f,
                [](float t) { return 0.6f * Percussive(t, 0.001f, 0.07f); }),
            0.f);
    Noise scatter(61);
    for (int i = 0; i < 18; ++i) {
        // Bunches the pings near the start of a 0.25 s window: two draws of 0.5 give 0.0625 s, not
        // 0.125 s.
        const float at = 0.25f * scatter.Range(0.f, 1.f) * scatter.Range(0.f, 1.f);
        const float hz = scatter.Range(2200.f, 6500.f);
        // The upper partial reaches at most 6500 × 1.51 = 9815 Hz, under the 11025 Hz that this
        // sample rate can carry.
        out.Mix(Bell(0.3f, hz, scatter.Range(0.04f, 0.12f), {1.f, 1.51f}), at, 0.22f);
    }
    // Hold and release take 0.55 s, so the tone is silent before its 0.6 s layer ends.
    out.Mix(Tone(
                Wave::Square, 0.6f, [](float t) { return Glide(t, 900.f, 160.f, 0.5f); },
                [](float t) { return 0.18f * Adsr(t, 0.45f, 0.01f, 0.2f, 0.6f, 0.1f); }, 0.3f),
            0.05f);
    out.FadeOut(0.1f);
    out.Normalize(0.9f * EffectCeiling);
    return out;
}

Signal WaterSplash() {
    // A plop, a rush of water closing down, and bubbles rising after it.
    Signal out(1.1f);
    out.Mix(Tone(
                Wave::Sine, 0.12f, [](float t) { return Glide(t, 700.f, 180.f, 0.06f); },
                [](float t) { return 0.8f * Percussive(t, 0.002f, 0.03f); }),
            0.f);
    out.Mix(FilteredNoise(
                1.f, 67, Biquad::Kind::LowPass, [](float t) { return Glide(t, 4500.f, 450.f, 0.7f); }, 1.1f,
                [](float t) { return Percussive(t, 0.012f, 0.22f); }),
            0.f);
    Noise bubbles(71);
    for (int i = 0; i < 9; ++i) {
        const float at = bubbles.Range(0.12f, 0.8f);
        const float from = bubbles.Range(350.f, 700.f);
        // Gains run from 0.245 for a bubble at 0.12 s down to 0.075 at 0.8 s. The last one ends by
        // 0.86 s, before the fade begins at 0.95 s.
        out.Mix(Tone(
                    Wave::Sine, 0.06f, [=](float t) { return Glide(t, from, from * 2.2f, 0.05f); },
                    [](float t) { return Percussive(t, 0.003f, 0.018f); }),
                at, 0.25f * (1.1f - at));
    }
    out.FadeOut(0.15f);
    out.Normalize(0.85f * EffectCeiling);
    return out;
}

} // namespace sounds
