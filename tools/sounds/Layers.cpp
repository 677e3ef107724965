/*
 * Renders the basic layers that sounds are built from, each into a new Signal. Curves are
 * evaluated at a time derived from the sample index, while oscillator phase and filter history
 * carry over between samples, so the loops must run in order. Bell is a mix of sine Tones, one per
 * ratio.
 */
#include "tools/sounds/Layers.h"

#include "tools/sounds/Envelope.h"
#include "tools/sounds/Noise.h"

#include <algorithm>
#include <vector>

namespace sounds {

Signal Tone(Wave wave, float seconds, const Curve& hz, const Curve& amplitude, float duty) {
    Signal out(seconds);
    Oscillator osc(wave, duty);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        out[i] = osc.Next(hz(t)) * amplitude(t);
    }
    return out;
}

Signal FilteredNoise(float seconds, std::uint32_t seed, Biquad::Kind kind, const Curve& hz, float q,
                     const Curve& amplitude, int stages) {
    Signal out(seconds);
    Noise noise(seed);
    // Even a stage count of zero or less gives one filter, and each stage is a separate copy with
    // its own history.
    std::vector<Biquad> filters(static_cast<std::size_t>(std::max(1, stages)), Biquad(kind, hz(0.f), q));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        float x = noise.Next();
        for (Biquad& filter : filters) {
            // Retuning every 16 samples is smooth enough for sweeps and far cheaper.
            if (i % 16 == 0) filter.Tune(hz(t), q);
            x = filter.Process(x);
        }
        out[i] = x * amplitude(t);
    }
    return out;
}

Signal Bell(float seconds, float hz, float decay, std::initializer_list<float> ratios) {
    Signal out(seconds);
    float weight = 1.f;
    for (float ratio : ratios) {
        // A decay of 0.45 s at ratio 2.76 becomes about 0.163 s. The weights 1, 0.6, 0.36 follow
        // list order, not pitch.
        const float partialDecay = decay / ratio;
        out.Mix(Tone(
                    Wave::Sine, seconds, [=](float) { return hz * ratio; },
                    [=](float t) { return weight * Percussive(t, 0.002f, partialDecay); }),
                0.f);
        weight *= 0.6f;
    }
    return out;
}

} // namespace sounds
