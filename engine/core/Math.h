#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {

// Numerically the same conventions as the game's design: y up, forward is +z, angles in degrees,
// Euler angles applied z, then x, then y. The renderer takes care of handedness.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4; // r, g, b, a in 0..1

/// False for a point with a NaN or infinite coordinate, which bad content or a broken transform gives.
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

namespace Vec3 {
inline constexpr Vector3 zero{0.f, 0.f, 0.f};
inline constexpr Vector3 one{1.f, 1.f, 1.f};
inline constexpr Vector3 up{0.f, 1.f, 0.f};
inline constexpr Vector3 down{0.f, -1.f, 0.f};
inline constexpr Vector3 forward{0.f, 0.f, 1.f};
inline constexpr Vector3 back{0.f, 0.f, -1.f};
inline constexpr Vector3 right{1.f, 0.f, 0.f};
inline constexpr Vector3 left{-1.f, 0.f, 0.f};
} // namespace Vec3

inline const Quaternion QuaternionIdentity{1.f, 0.f, 0.f, 0.f};

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quaternion QuaternionEuler(const Vector3& eulerDegrees);
/// Euler angles in degrees, each in [0, 360), that QuaternionEuler turns back into `q`.
Vector3 EulerAngles(const Quaternion& q);
/// Rotation of `angleDegrees` about `axis` (need not be normalised).
Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
/// Rotation that looks along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);

/// Length of the vector; 0 for the zero vector.
inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
/// The unit vector along `v`, or zero when `v` is (nearly) zero.
Vector3 Normalized(const Vector3& v);
/// Distance between two points.
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
/// `v` with its length capped at `maxLength`.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
/// Unsigned angle between two vectors, in degrees.
float Angle(const Vector3& from, const Vector3& to);
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * glm::clamp(t, 0.f, 1.f);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * glm::clamp(t, 0.f, 1.f);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

} // namespace engine
