#pragma once

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <string>
#include <vector>

namespace audiotest {

/// A tone of exactly `seconds` at 1000 samples per second (so lengths are exact).
inline engine::AudioClipPtr ToneClip(const std::string& name, float seconds, int channels = 1) {
    constexpr int Rate = 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Rate + 0.5f) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(12000.0 * std::sin(0.0276 * static_cast<double>(i / channels)));
    return engine::AudioClip::Create(name, std::move(samples), channels, Rate);
}

} // namespace audiotest
