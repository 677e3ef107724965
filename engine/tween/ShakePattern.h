#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

/// The path of a position shake: swing points at evenly spaced moments, joined by straight lines.
/// It starts and ends at zero offset and every offset stays within `strength` on each axis. Each
/// point is worked out from the shake's seed and its index alone, so a shake of any length takes
/// constant memory and plays the same forwards, backwards and in repeated rounds.
class ShakePattern {
public:
    /// Sets up vibrato × duration swings (at least two) that alternate about a random axis, each
    /// turned away from it by up to `randomnessDegrees`; with `fadeOut` they shrink linearly to nothing.
    void Build(std::mt19937& random, float durationSeconds, const Vector3& strength, int vibrato,
               float randomnessDegrees, bool fadeOut);
    /// Offset at progress `t` in [0, 1].
    Vector3 Offset(float t) const;
    long long swingCount() const { return swings_; }

private:
    Vector3 Point(long long index) const;

    std::uint64_t seed_ = 0;
    long long swings_ = 0;
    Vector3 reach_{0.f};
    Vector3 axis_{1.f, 0.f, 0.f};
    Vector3 across1_{0.f, 1.f, 0.f};
    Vector3 across2_{0.f, 0.f, 1.f};
    float spreadRadians_ = 0.f;
    bool fadeOut_ = true;
};

} // namespace engine
