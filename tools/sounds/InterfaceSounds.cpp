#include "tools/sounds/Envelope.h"
#include "tools/sounds/Layers.h"
#include "tools/sounds/Recipes.h"

namespace sounds {

Signal ButtonClick() {
    // A short wooden "tock": two sine partials that die within a few milliseconds, over a click of
    // bright noise.
    Signal out(0.08f);
    out.Mix(Tone(
                Wave::Sine, 0.08f, [](float t) { return Glide(t, 1900.f, 1500.f, 0.03f); },
                [](float t) { return Percussive(t, 0.001f, 0.012f); }),
            0.f);
    out.Mix(Tone(
                Wave::Sine, 0.08f, [](float) { return 3100.f; },
                [](float t) { return 0.4f * Percussive(t, 0.001f, 0.006f); }),
            0.f);
    out.Mix(FilteredNoise(
                0.01f, 11, Biquad::Kind::HighPass, [](float) { return 4000.f; }, 0.7f,
                [](float t) { return 0.5f * Percussive(t, 0.0005f, 0.002f); }),
            0.f);
    out.FadeOut(0.01f);
    out.Normalize(0.65f * EffectCeiling);
    return out;
}

Signal CountdownTick() {
    // A woodblock: a resonant band of noise and a falling sine, very short.
    Signal out(0.12f);
    out.Mix(Tone(
                Wave::Sine, 0.12f, [](float t) { return Glide(t, 1250.f, 950.f, 0.05f); },
                [](float t) { return Percussive(t, 0.001f, 0.025f); }),
            0.f);
    out.Mix(FilteredNoise(
                0.05f, 23, Biquad::Kind::BandPass, [](float) { return 2600.f; }, 6.f,
                [](float t) { return 2.5f * Percussive(t, 0.0005f, 0.01f); }),
            0.f);
    out.FadeOut(0.02f);
    out.Normalize(0.65f * EffectCeiling);
    return out;
}

Signal JoinBlip() {
    // Two rising square-wave notes: somebody new has arrived.
    Signal out(0.2f);
    const float notes[] = {NoteHz(81), NoteHz(88)}; // A5, E6
    for (int i = 0; i < 2; ++i) {
        const float hz = notes[i];
        out.Mix(Tone(
                    Wave::Square, 0.11f, [=](float) { return hz; },
                    [](float t) { return Percussive(t, 0.003f, 0.045f); }, 0.25f),
                0.06f * static_cast<float>(i));
    }
    out.FadeOut(0.03f);
    out.Normalize(0.6f * EffectCeiling);
    return out;
}

Signal MatchStart() {
    // A quick rising arpeggio that lands on a bright held chord: go!
    Signal out(0.9f);
    const int arpeggio[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const float hz = NoteHz(static_cast<float>(arpeggio[i]));
        out.Mix(Tone(
                    Wave::Square, 0.14f, [=](float) { return hz; },
                    [](float t) { return Percussive(t, 0.003f, 0.06f); }, 0.25f),
                0.07f * static_cast<float>(i));
    }
    for (int note : {84, 88, 91}) { // C6 E6 G6, held
        const float hz = NoteHz(static_cast<float>(note));
        out.Mix(Tone(
                    Wave::Square, 0.6f, [=](float t) { return hz * (1.f + 0.004f * std::sin(t * 38.f)); },
                    [](float t) { return 0.45f * Adsr(t, 0.35f, 0.01f, 0.15f, 0.5f, 0.25f); }, 0.5f),
                0.28f);
    }
    out.Mix(FilteredNoise(
                0.35f, 31, Biquad::Kind::BandPass, [](float t) { return Glide(t, 800.f, 5000.f, 0.3f); },
                1.2f, [](float t) { return 0.5f * Adsr(t, 0.25f, 0.05f, 0.1f, 0.6f, 0.1f); }),
            0.f);
    out.FadeOut(0.05f);
    out.Normalize(0.8f * EffectCeiling);
    return out;
}

Signal CoinSparkle() {
    // The two-note coin blip, then a few glittering high pings.
    Signal out(0.6f);
    out.Mix(Tone(
                Wave::Square, 0.07f, [](float) { return NoteHz(83); }, // B5
                [](float t) { return Percussive(t, 0.002f, 0.08f); }, 0.5f),
            0.f);
    out.Mix(Tone(
                Wave::Square, 0.4f, [](float) { return NoteHz(88); }, // E6
                [](float t) { return Percussive(t, 0.002f, 0.12f); }, 0.5f),
            0.07f);
    const float pings[][2] = {{0.09f, 3520.f}, {0.15f, 4186.f}, {0.22f, 3951.f}, {0.3f, 4699.f}};
    for (const auto& ping : pings) {
        const float hz = ping[1];
        out.Mix(Bell(0.25f, hz, 0.08f, {1.f, 2.01f}), ping[0], 0.25f);
    }
    out.FadeOut(0.05f);
    out.Normalize(0.65f * EffectCeiling);
    return out;
}

Signal UnlockChime() {
    // Bell tones rising through a major chord: something new is yours.
    Signal out(1.6f);
    const int notes[] = {79, 84, 88, 91}; // G5 C6 E6 G6
    for (int i = 0; i < 4; ++i)
        out.Mix(Bell(1.2f, NoteHz(static_cast<float>(notes[i])), 0.45f, {1.f, 2.76f, 5.4f, 8.93f}),
                0.09f * static_cast<float>(i));
    out.Mix(Tone(
                Wave::Triangle, 1.2f, [](float) { return NoteHz(60); },
                [](float t) { return 0.35f * Adsr(t, 0.6f, 0.02f, 0.3f, 0.5f, 0.5f); }),
            0.27f);
    out.FadeOut(0.2f);
    out.Normalize(0.75f * EffectCeiling);
    return out;
}

} // namespace sounds
