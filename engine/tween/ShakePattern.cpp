#include "engine/tween/ShakePattern.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector3 RandomDirection(std::mt19937& random) {
    std::uniform_real_distribution<float> height(-1.f, 1.f);
    std::uniform_real_distribution<float> turn(0.f, 6.2831853f);
    const float z = height(random);
    const float a = turn(random);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

} // namespace

void ShakePattern::Build(std::mt19937& random, float durationSeconds, const Vector3& strength, int vibrato,
                         float randomnessDegrees, bool fadeOut) {
    const int swings =
        std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.f, durationSeconds))));
    const Vector3 reach = glm::abs(strength);
    const float spread = std::clamp(std::abs(randomnessDegrees), 0.f, 180.f);
    std::uniform_real_distribution<float> angle(-spread, spread);

    points_.assign(static_cast<std::size_t>(swings) + 1, Vector3{0.f});
    Vector3 direction = RandomDirection(random);
    for (int k = 1; k < swings; ++k) {
        const float decay = fadeOut ? static_cast<float>(swings - k) / static_cast<float>(swings) : 1.f;
        points_[static_cast<std::size_t>(k)] = direction * reach * decay;
        // Swing back the other way, turned about an axis across the current direction.
        Vector3 axis = glm::cross(direction, RandomDirection(random));
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(direction, Vec3::up);
        if (glm::dot(axis, axis) < 1e-6f) axis = Vec3::right;
        direction = Normalized(AngleAxis(angle(random), axis) * -direction);
    }
}

Vector3 ShakePattern::Offset(float t) const {
    if (points_.size() < 2) return Vector3{0.f};
    const float scaled = std::clamp(t, 0.f, 1.f) * static_cast<float>(points_.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(scaled), points_.size() - 2);
    const float f = scaled - static_cast<float>(i);
    return points_[i] + (points_[i + 1] - points_[i]) * f;
}

} // namespace engine
