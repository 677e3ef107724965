#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

/// The one seedable generator of the whole game (headless runs take the seed from the command line).
class Random {
public:
    static void InitState(std::uint32_t seed) { generator_.seed(seed); }
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static std::mt19937& generator() { return generator_; }

private:
    static inline std::mt19937 generator_{5489u};
};

} // namespace engine
