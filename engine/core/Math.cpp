/*
 * Rotation and vector helpers on top of glm that take and return degrees, converting to radians
 * around the glm and trigonometric calls. QuaternionEuler and EulerAngles rely on the same order
 * of axes, so change them together. Normalized returns zero for a tiny vector, and AngleAxis and
 * LookRotation test for that to fall back to the identity.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quaternion QuaternionEuler(const Vector3& e) {
    const Vector3 r = glm::radians(e);
    const Quaternion qx = glm::angleAxis(r.x, Vector3{1, 0, 0});
    const Quaternion qy = glm::angleAxis(r.y, Vector3{0, 1, 0});
    const Quaternion qz = glm::angleAxis(r.z, Vector3{0, 0, 1});
    // The rightmost factor acts on a vector first, which gives z, then x, then y.
    return qy * qx * qz;
}

static float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and needs the added turn to become 270. Results within
    // 1e-4 of 360 snap to 0, so rounding noise around zero does not read as almost a full turn.
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // Decomposes R = Ry * Rx * Rz; the x angle comes from the forward axis' height.
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[column][row]; forward (third column) is (sin y cos x, -sin x, cos y cos x).
    const float sx = glm::clamp(-m[2][1], -1.f, 1.f);
    // The clamp above matters here: rounding can push the sine just past 1, and asin would return
    // NaN.
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch cos x nears zero, and both arguments of each atan2 below
    // fade into noise.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only the combined turn can be recovered here: (90, 30, 10) reads back as (90, 20, 0),
        // the same rotation.
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion AngleAxis(float angleDegrees, const Vector3& axis) {
    const Vector3 n = Normalized(axis);
    if (n == Vector3{0.f}) return QuaternionIdentity;
    return glm::angleAxis(glm::radians(angleDegrees), n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Vector3{0.f}) return QuaternionIdentity;
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in: x, or z
    // when forward already lies mostly along x.
    if (glm::dot(r, r) < 1e-10f)
        r = glm::cross(std::abs(f.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    // The matrix columns are the images of the x, y and z axes: right, up, forward.
    return glm::quat_cast(glm::mat3(r, u, f));
}

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3{0.f};
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0.f ? v * (maxLength / len) : v;
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    return glm::degrees(std::acos(glm::clamp(glm::dot(from, to) / denom, -1.f, 1.f)));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // Returning the target itself avoids overshoot and lets callers compare for arrival exactly.
    // The zero test guards the division when the step is negative.
    if (len <= maxDistanceDelta || len == 0.f) return target;
    return current + d / len * maxDistanceDelta;
}

} // namespace engine
