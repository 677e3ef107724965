#include "engine/tween/ShakePattern.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Tau = 6.2831853f;
// Far beyond any visible shake; keeps the swing count and its arithmetic finite.
constexpr double MaxSwings = 1e12;

/// SplitMix64: a well-mixed 64-bit value for each input, so every swing gets its own draws.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float Unit(std::uint64_t bits) {
    return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24);
}

} // namespace

void ShakePattern::Build(std::mt19937& random, float durationSeconds, const Vector3& strength, int vibrato,
                         float randomnessDegrees, bool fadeOut) {
    const double swings = std::round(static_cast<double>(std::max(0, vibrato)) *
                                     static_cast<double>(std::max(0.f, durationSeconds)));
    swings_ = static_cast<long long>(std::clamp(swings, 2.0, MaxSwings));
    reach_ = glm::abs(strength);
    spreadRadians_ = glm::radians(std::clamp(std::abs(randomnessDegrees), 0.f, 180.f));
    fadeOut_ = fadeOut;
    seed_ = (static_cast<std::uint64_t>(random()) << 32) | random();

    // The swing axis lies among the axes the shake may use, so none of its strength is wasted.
    std::uniform_real_distribution<float> signedUnit(-1.f, 1.f);
    Vector3 axis{0.f};
    for (int tries = 0; tries < 8 && glm::dot(axis, axis) < 1e-8f; ++tries)
        axis = Vector3{signedUnit(random), signedUnit(random), signedUnit(random)} * reach_;
    axis_ = glm::dot(axis, axis) < 1e-8f ? Vec3::right : glm::normalize(axis);
    const Vector3 helper = std::abs(axis_.y) < 0.9f ? Vec3::up : Vec3::right;
    across1_ = glm::normalize(glm::cross(axis_, helper));
    across2_ = glm::cross(axis_, across1_);
}

Vector3 ShakePattern::Point(long long index) const {
    if (index <= 0 || index >= swings_) return Vector3{0.f};
    const std::uint64_t bits = Mix(seed_ ^ Mix(static_cast<std::uint64_t>(index)));
    const float tilt = Unit(bits) * spreadRadians_;
    const float around = Unit(Mix(bits)) * Tau;
    const Vector3 side = across1_ * std::cos(around) + across2_ * std::sin(around);
    Vector3 direction = axis_ * std::cos(tilt) + side * std::sin(tilt);
    if (index % 2 == 0) direction = -direction; // every swing heads back across the start
    const float decay = fadeOut_ ? static_cast<float>(static_cast<double>(swings_ - index) / swings_) : 1.f;
    return direction * reach_ * decay;
}

Vector3 ShakePattern::Offset(float t) const {
    if (swings_ < 2) return Vector3{0.f};
    const double scaled = static_cast<double>(std::clamp(t, 0.f, 1.f)) * static_cast<double>(swings_);
    const long long i = std::min(static_cast<long long>(scaled), swings_ - 1);
    const float f = static_cast<float>(scaled - static_cast<double>(i));
    const Vector3 a = Point(i);
    return a + (Point(i + 1) - a) * f;
}

} // namespace engine
