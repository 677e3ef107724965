/*
 * Draws random values from one shared generator, so a run repeats only if it has the same seed and
 * makes the same calls in the same order. The sphere and circle functions retry until a point
 * fits, so the number of draws they use varies.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The standard distribution includes its upper bound, hence the minus one: Range(0, 3) gives
    // 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both ends of [0, 1].
    return static_cast<float>(generator_() >> 8) / static_cast<float>((1u << 24) - 1u);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        // Dropping the cube's corners keeps the points evenly spread; scaling them inwards would
        // not.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float len = glm::length(p);
        // Dividing by a tiny length would magnify rounding, so such points are drawn again.
        if (len > 1e-4f) return p / len;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

} // namespace engine
