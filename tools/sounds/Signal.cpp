/*
 * Builds and shapes mono buffers whose length is fixed at construction. Times in seconds become
 * sample indices through SampleRate; mixing adds in place without limiting, so values may pass ±1
 * until they are scaled down or clamped by ToPcm16.
 */
#include "tools/sounds/Signal.h"

#include <algorithm>
#include <cmath>

namespace sounds {

Signal::Signal(float seconds)
    : samples_(static_cast<std::size_t>(std::max(0.f, seconds) * SampleRate + 0.5f)) {}

void Signal::Mix(const Signal& other, float atSeconds, float gain) {
    const auto start = static_cast<std::size_t>(std::max(0.f, atSeconds) * SampleRate + 0.5f);
    for (std::size_t i = 0; i < other.size() && start + i < size(); ++i)
        samples_[start + i] += other[i] * gain;
}

void Signal::MixWrapped(const Signal& other, float atSeconds, float gain) {
    // Keeps the modulo below from dividing by zero.
    if (samples_.empty()) return;
    const auto start = static_cast<std::size_t>(std::max(0.f, atSeconds) * SampleRate + 0.5f);
    // With 10 samples and start 8, four inputs land on 8, 9, 0 and 1.
    for (std::size_t i = 0; i < other.size(); ++i)
        samples_[(start + i) % size()] += other[i] * gain;
}

void Signal::Saturate(float drive) {
    // Dividing by tanh(drive) keeps ±1 at ±1; drive must not be 0, which gives 0/0.
    const float norm = std::tanh(drive);
    for (float& s : samples_)
        s = std::tanh(s * drive) / norm;
}

void Signal::Normalize(float peak) {
    float largest = 0.f;
    for (float s : samples_)
        largest = std::max(largest, std::abs(s));
    if (largest <= 0.f) return;
    const float scale = peak / largest;
    for (float& s : samples_)
        s *= scale;
}

void Signal::FadeOut(float seconds) {
    const auto n = std::min(size(), static_cast<std::size_t>(seconds * SampleRate));
    // Walks back from the last sample: n = 4 gives factors 0, 0.25, 0.5, 0.75.
    for (std::size_t i = 0; i < n; ++i)
        samples_[size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

std::vector<std::int16_t> Signal::ToPcm16() const {
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.f, 1.f) * 32767.f));
    return out;
}

} // namespace sounds
