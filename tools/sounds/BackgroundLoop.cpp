#include "tools/sounds/Instruments.h"
#include "tools/sounds/Recipes.h"

#include <array>

namespace sounds {

namespace {

constexpr float Bpm = 120.f;
constexpr int Bars = 16; // 16 bars of 4/4 at 120 bpm: a 32-second loop

/// A chord of the progression: the bass root and the tones the arpeggio walks through.
struct Chord {
    float bassRoot;
    std::array<float, 4> arpeggio;
};

constexpr Chord C{48, {72, 76, 79, 84}};
constexpr Chord G{43, {71, 74, 79, 83}};
constexpr Chord Am{45, {69, 72, 76, 81}};
constexpr Chord F{41, {69, 72, 77, 81}};

// First half I-V-vi-IV twice, second half on the minor chord and back to V, which leads into the
// loop's first bar again.
constexpr std::array<Chord, Bars> Progression{C, G, Am, F, C, G, F, C, Am, F, C, G, Am, F, G, G};

/// The tune, bar by bar, as (MIDI note, length in eighths); 0 is a rest. Every bar adds up to 8.
const std::vector<std::vector<std::array<float, 2>>> Melody{
    {{76, 2}, {79, 2}, {84, 3}, {83, 1}},
    {{86, 2}, {83, 2}, {79, 3}, {81, 1}},
    {{84, 2}, {81, 2}, {76, 3}, {79, 1}},
    {{77, 1}, {79, 1}, {81, 2}, {84, 2}, {81, 2}},
    {{79, 3}, {76, 1}, {79, 2}, {84, 2}},
    {{83, 3}, {81, 1}, {79, 2}, {74, 2}},
    {{81, 2}, {79, 1}, {77, 1}, {76, 2}, {74, 2}},
    {{72, 4}, {0, 2}, {67, 1}, {71, 1}},
    {{81, 1}, {83, 1}, {84, 2}, {88, 2}, {84, 2}},
    {{81, 2}, {84, 1}, {81, 1}, {77, 2}, {81, 2}},
    {{79, 1}, {81, 1}, {79, 1}, {76, 1}, {72, 2}, {76, 2}},
    {{74, 2}, {79, 2}, {83, 2}, {86, 2}},
    {{88, 3}, {86, 1}, {84, 2}, {81, 2}},
    {{84, 3}, {81, 1}, {77, 2}, {81, 2}},
    {{83, 2}, {86, 2}, {91, 2}, {89, 2}},
    {{86, 4}, {83, 2}, {0, 2}},
};

std::vector<Note> LeadNotes() {
    std::vector<Note> notes;
    for (int bar = 0; bar < Bars; ++bar) {
        float at = 4.f * static_cast<float>(bar);
        for (const auto& [pitch, eighths] : Melody[static_cast<std::size_t>(bar)]) {
            const float beats = eighths * 0.5f;
            notes.push_back({pitch, at, beats * 0.9f, 0.9f});
            at += beats;
        }
    }
    return notes;
}

std::vector<Note> BassNotes() {
    // Octave bounce on eighths, the usual drive of this kind of tune.
    std::vector<Note> notes;
    for (int bar = 0; bar < Bars; ++bar) {
        const float root = Progression[static_cast<std::size_t>(bar)].bassRoot;
        for (int e = 0; e < 8; ++e)
            notes.push_back({root + (e % 2 ? 12.f : 0.f),
                             4.f * static_cast<float>(bar) + 0.5f * static_cast<float>(e), 0.4f,
                             e % 2 ? 0.8f : 1.f});
    }
    return notes;
}

std::vector<Note> ArpeggioNotes() {
    // Sixteenths over the chord from the fifth bar on, so the loop builds up and then keeps going.
    std::vector<Note> notes;
    for (int bar = 4; bar < Bars; ++bar) {
        const auto& tones = Progression[static_cast<std::size_t>(bar)].arpeggio;
        for (int s = 0; s < 16; ++s)
            notes.push_back({tones[static_cast<std::size_t>(s % 4)],
                             4.f * static_cast<float>(bar) + 0.25f * static_cast<float>(s), 0.2f,
                             s % 4 == 0 ? 1.f : 0.7f});
    }
    return notes;
}

void Drums(Signal& out) {
    const float beat = 60.f / Bpm;
    const Signal kick = Kick();
    const Signal snare = Snare();
    const Signal hatOn = HiHat(0.6f);
    const Signal hatOff = HiHat(1.f);
    for (int bar = 0; bar < Bars; ++bar) {
        const float start = 4.f * static_cast<float>(bar);
        const bool secondHalf = bar >= 8;
        for (float b : {0.f, 2.f})
            out.MixWrapped(kick, (start + b) * beat, 0.9f);
        if (secondHalf) out.MixWrapped(kick, (start + 2.5f) * beat, 0.6f);
        if (bar >= 4)
            for (float b : {1.f, 3.f})
                out.MixWrapped(snare, (start + b) * beat, 0.45f);
        for (int e = 0; e < 8; ++e)
            out.MixWrapped(e % 2 ? hatOff : hatOn, (start + 0.5f * static_cast<float>(e)) * beat, 0.25f);
    }
    // A snare fill in the last bar hands over to the first one.
    const float lastBar = 4.f * (Bars - 1);
    for (int s = 0; s < 4; ++s)
        out.MixWrapped(snare, (lastBar + 3.f + 0.25f * static_cast<float>(s)) * beat,
                       0.25f + 0.08f * static_cast<float>(s));
}

} // namespace

Signal BackgroundLoop() {
    Signal out(static_cast<float>(Bars) * 4.f * 60.f / Bpm);
    PlayScore(out, LeadNotes(), Bpm, SquareLead, 0.3f, true);
    PlayScore(out, BassNotes(), Bpm, TriangleBass, 0.4f, true);
    PlayScore(out, ArpeggioNotes(), Bpm, PulseArp, 0.08f, true);
    Drums(out);
    out.Saturate(1.1f);
    out.Normalize(MusicPeak);
    return out;
}

} // namespace sounds
