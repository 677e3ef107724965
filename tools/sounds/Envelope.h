#pragma once

#include <algorithm>
#include <cmath>

namespace sounds {

/// A struck sound: a linear rise over `attack` seconds, then an exponential fall with time constant
/// `decay` seconds.
inline float Percussive(float t, float attack, float decay) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// A held note of `length` seconds: attack, decay to `sustain`, and a release after the note ends.
inline float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
    auto held = [&](float at) {
        if (at < attack) return at / attack;
        return sustain + (1.f - sustain) * std::exp(-(at - attack) / decay);
    };
    if (t < 0.f) return 0.f;
    if (t < length) return held(t);
    return held(length) * std::max(0.f, 1.f - (t - length) / release);
}

/// Frequency of a MIDI note number (69 is A4, 440 Hz).
inline float NoteHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

/// An exponential glide from `from` to `to` Hz over `seconds`, holding `to` afterwards.
inline float Glide(float t, float from, float to, float seconds) {
    const float k = std::clamp(t / seconds, 0.f, 1.f);
    return from * std::pow(to / from, k);
}

} // namespace sounds
