#include "tools/sounds/Instruments.h"
#include "tools/sounds/Recipes.h"

namespace sounds {

Signal WinJingle() {
    // A fanfare climbing a major chord to a held high C, with bass, drums and a crash at the top.
    constexpr float Bpm = 150.f;
    Signal out(2.9f);
    PlayScore(out,
              {{67, 0.f, 0.45f},
               {72, 0.5f, 0.45f},
               {76, 1.f, 0.45f},
               {79, 1.5f, 0.45f},
               {84, 2.f, 0.9f},
               {79, 3.f, 0.45f},
               {84, 3.5f, 2.f}},
              Bpm, SquareLead, 0.5f);
    PlayScore(out, {{76, 2.f, 0.9f}, {76, 3.f, 0.45f}, {79, 3.5f, 2.f}}, Bpm, PulseArp, 0.25f);
    PlayScore(out, {{48, 0.f, 0.9f}, {43, 1.f, 0.9f}, {48, 2.f, 0.9f}, {43, 3.f, 0.45f}, {48, 3.5f, 2.f}},
              Bpm, TriangleBass, 0.55f);
    const float beat = 60.f / Bpm;
    for (float at : {0.f, 2.f, 3.5f})
        out.Mix(Kick(), at * beat, 0.7f);
    for (float at = 0.f; at < 3.5f; at += 0.5f)
        out.Mix(HiHat(at == static_cast<float>(static_cast<int>(at)) ? 0.5f : 0.3f), at * beat, 0.4f);
    out.Mix(Crash(), 3.5f * beat, 0.25f);
    out.Saturate(1.2f);
    out.FadeOut(0.3f);
    out.Normalize(0.85f * EffectCeiling);
    return out;
}

Signal LoseJingle() {
    // Four falling muted-horn notes, the last one long and wavering: better luck next time.
    constexpr float Bpm = 120.f;
    Signal out(3.f);
    PlayScore(out, {{67, 0.f, 0.85f}, {66, 1.f, 0.85f}, {65, 2.f, 0.85f}, {64, 3.f, 2.2f}}, Bpm, MutedBrass,
              0.7f);
    PlayScore(out, {{43, 0.f, 0.85f}, {42, 1.f, 0.85f}, {41, 2.f, 0.85f}, {40, 3.f, 2.2f}}, Bpm, TriangleBass,
              0.4f);
    out.FadeOut(0.3f);
    out.Normalize(0.85f * EffectCeiling);
    return out;
}

} // namespace sounds
