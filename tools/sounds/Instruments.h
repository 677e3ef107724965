#pragma once

#include "tools/sounds/Signal.h"

#include <vector>

namespace sounds {

/// Renders one note of `seconds` held length at `hz`; the result includes its release tail.
using Instrument = Signal (*)(float hz, float seconds, float velocity);

Signal SquareLead(float hz, float seconds, float velocity);
Signal PulseArp(float hz, float seconds, float velocity);
Signal TriangleBass(float hz, float seconds, float velocity);
/// A muted brass-like saw whose filter opens and closes with each note ("wah").
Signal MutedBrass(float hz, float seconds, float velocity);

Signal Kick();
Signal Snare();
Signal HiHat(float velocity);
Signal Crash();

/// A note of a score, in beats. Pitch is a MIDI note number; 0 is a rest.
struct Note {
    float pitch;
    float start;
    float length;
    float velocity = 1.f;
};

/// Renders `notes` at `bpm` with `instrument` into `into` at `gain`; with `wrap` the tails that run
/// past the end continue at the start (seamless loops).
void PlayScore(Signal& into, const std::vector<Note>& notes, float bpm, Instrument instrument, float gain,
               bool wrap = false);

} // namespace sounds
