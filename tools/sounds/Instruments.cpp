/*
 * Renders single notes and drum hits as Signals and places notes on a timeline. The pitched
 * instruments share one signature, so PlayScore can take any of them as a function pointer and
 * call it once per sounding note. Each call builds fresh oscillators and filters, so no phase or
 * filter history passes between notes. Buffers of pitched notes are longer than the held time to
 * leave room for the release.
 */
#include "tools/sounds/Instruments.h"

#include "tools/sounds/Biquad.h"
#include "tools/sounds/Envelope.h"
#include "tools/sounds/Layers.h"
#include "tools/sounds/Noise.h"
#include "tools/sounds/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {
/// Vibrato that fades in after the first moments of a note, as a player would add it.
float Vibrato(float t, float depth) {
    // Zero until 0.15 s and full from 0.35 s; at 0.25 s half the depth applies. Notes shorter than
    // 0.15 s therefore stay steady while held.
    const float fadeIn = std::clamp((t - 0.15f) / 0.2f, 0.f, 1.f);
    return 1.f + depth * fadeIn * std::sin(2.f * std::numbers::pi_v<float> * 5.5f * t);
}
} // namespace

Signal SquareLead(float hz, float seconds, float velocity) {
    // The extra 0.06 s outlasts the 0.05 s release, so the envelope reaches zero before the buffer
    // ends.
    Signal out = Tone(
        Wave::Square, seconds + 0.06f, [=](float t) { return hz * Vibrato(t, 0.006f); },
        [=](float t) { return velocity * Adsr(t, seconds, 0.004f, 0.08f, 0.6f, 0.05f); }, 0.25f);
    Biquad soften(Biquad::Kind::LowPass, 5000.f);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = soften.Process(out[i]);
    return out;
}

Signal PulseArp(float hz, float seconds, float velocity) {
    return Tone(
        Wave::Square, seconds + 0.02f, [=](float) { return hz; },
        [=](float t) { return velocity * Adsr(t, seconds, 0.002f, 0.05f, 0.3f, 0.02f); }, 0.125f);
}

Signal TriangleBass(float hz, float seconds, float velocity) {
    return Tone(
        Wave::Triangle, seconds + 0.03f, [=](float) { return hz; },
        [=](float t) { return velocity * Adsr(t, seconds, 0.003f, 0.1f, 0.8f, 0.03f); });
}

Signal MutedBrass(float hz, float seconds, float velocity) {
    Signal out(seconds + 0.12f);
    Oscillator saw(Wave::Saw);
    // Starting at another phase and running 0.4% sharp makes the two saws drift against each
    // other: at 440 Hz they beat about 1.8 times a second.
    Oscillator detuned(Wave::Saw, 0.5f, 0.37f);
    Biquad filter(Biquad::Kind::LowPass, 400.f, 2.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float env = Adsr(t, seconds, 0.03f, 0.2f, 0.7f, 0.1f);
        // The filter opens with the note and closes as it fades: the "wah" of a muted horn.
        const float wah =
            std::sin(std::numbers::pi_v<float> * std::clamp(t / std::max(seconds, 0.1f), 0.f, 1.f));
        // The sweep peaks halfway through the note. For notes of 0.1 s or more it is back near 350
        // Hz when the release starts, so the tail fades in volume with the filter closed. At i = 0
        // this replaces the 400 Hz given to the constructor.
        if (i % 16 == 0) filter.Tune(350.f + 1800.f * wah * env, 2.5f);
        const float f = hz * Vibrato(t, 0.012f);
        out[i] = velocity * env * filter.Process(0.5f * (saw.Next(f) + detuned.Next(f * 1.004f)));
    }
    return out;
}

Signal Kick() {
    return Tone(
        Wave::Sine, 0.25f, [](float t) { return Glide(t, 150.f, 45.f, 0.06f); },
        [](float t) { return Percussive(t, 0.001f, 0.07f); });
}

Signal Snare() {
    Signal out(0.2f);
    out.Mix(FilteredNoise(
                0.2f, 83, Biquad::Kind::BandPass, [](float) { return 1900.f; }, 0.9f,
                [](float t) { return 1.4f * Percussive(t, 0.001f, 0.05f); }),
            0.f);
    out.Mix(Tone(
                Wave::Triangle, 0.1f, [](float t) { return Glide(t, 240.f, 160.f, 0.04f); },
                [](float t) { return 0.5f * Percussive(t, 0.001f, 0.03f); }),
            0.f);
    return out;
}

Signal HiHat(float velocity) {
    return FilteredNoise(
        0.06f, 89, Biquad::Kind::HighPass, [](float) { return 7000.f; }, 0.7f,
        [=](float t) { return velocity * Percussive(t, 0.0005f, 0.012f); });
}

Signal Crash() {
    return FilteredNoise(
        1.2f, 97, Biquad::Kind::HighPass, [](float) { return 4500.f; }, 0.6f,
        [](float t) { return Percussive(t, 0.002f, 0.35f); });
}

void PlayScore(Signal& into, const std::vector<Note>& notes, float bpm, Instrument instrument, float gain,
               bool wrap) {
    const float beat = 60.f / bpm;
    for (const Note& n : notes) {
        if (n.pitch <= 0.f) continue;
        // Score times are in beats: at 150 bpm a beat is 0.4 s, so a note at beat 3.5 with length
        // 2 starts at 1.4 s and is held for 0.8 s.
        const Signal note = instrument(NoteHz(n.pitch), n.length * beat, n.velocity);
        if (wrap)
            into.MixWrapped(note, n.start * beat, gain);
        else
            into.Mix(note, n.start * beat, gain);
    }
}

} // namespace sounds
