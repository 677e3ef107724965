#pragma once

#include <cstdint>

namespace sounds {

/// White noise from a fixed seed, so every run writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    /// Uniform in -1..1.
    float Next() { return static_cast<float>(NextBits()) / 2147483648.f - 1.f; }
    /// Uniform in lo..hi.
    float Range(float lo, float hi) { return lo + (hi - lo) * (0.5f * Next() + 0.5f); }

private:
    std::uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t state_;
};

} // namespace sounds
