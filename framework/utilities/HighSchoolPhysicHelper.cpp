/*
 * Solves ballistic throws and picks random points and indices. Both throw methods flatten the
 * offset to the target onto the XZ plane, work out an angle or a speed in double precision, and
 * tilt the flat direction with Lift. The circle methods share PointOnCircle, and the weighted draw
 * is split so that RateIndex gives the same answer for the same number. Degenerate input yields a
 * fallback value rather than an error.
 */
#include "framework/utilities/HighSchoolPhysicHelper.h"

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace tarvix::common {

using engine::Vector3;

namespace {

constexpr double DegreesToRadians = 0.017453292;
constexpr double RadiansToDegrees = 57.29578;
// Used by GetAngleThrow_SkewThrow alone; GetVelocity_SkewThrow reads the physics gravity, so
// changing the world's gravity affects just that one.
constexpr double FixedGravity = 9.81;

bool IsZero(const Vector3& v) {
    // Compares the squared length, so vectors up to about 1e-6 long count as zero.
    return glm::dot(v, v) <= 1e-12f;
}

// `h` lifted by `degrees` towards `up`: a turn about cross(h, up).
Vector3 Lift(const Vector3& h, float degrees, const Vector3& up) {
    const Vector3 axis = glm::cross(h, up);
    // A zero `h`, or one parallel to `up`, gives no axis to turn about.
    if (IsZero(axis)) return h;
    return engine::AngleAxis(degrees, axis) * h;
}

Vector3 PointOnCircle(const Vector3& orgin, float distance, const Vector3& normal) {
    // With a zero normal each cross product below would be zero and the loop would never end.
    if (IsZero(normal)) return orgin;
    Vector3 c;
    do {
        // A cross product with the normal lies in the circle's plane; a draw parallel to the
        // normal has no direction there and is repeated.
        c = glm::cross(engine::Random::insideUnitSphere(), normal);
    } while (IsZero(c));
    return orgin + engine::Normalized(c) * distance;
}

} // namespace

Vector3 HighSchoolPhysicHelper::GetAngleThrow_SkewThrow(const Vector3& position, const Vector3& target,
                                                        float v, const Vector3& up, bool getLowAnge) {
    const Vector3 offset = target - position;
    const Vector3 h(offset.x, 0.f, offset.z);
    const double x = glm::length(h);
    const double g = FixedGravity;
    const double s = static_cast<double>(v) * v;
    const double y = offset.y; // height of the target above the launch point
    // Discriminant of the quadratic in tan θ; negative means that no angle reaches the target at
    // this speed.
    const double d = s * s - g * (g * x * x + 2.0 * y * s);
    // The speed needs its own test because d depends only on its square.
    if (d < 0.0 || v <= 0.f) return Vector3(0.f);
    if (x < 1e-6) return engine::Normalized(up) * v; // straight up is the only throw that reaches it

    const double root = std::sqrt(d);
    // Speed 10 and a target 5 m away at equal height give root ≈ 87.1, so the low arc is about
    // 14.7 degrees and the high one 75.3. For a target far enough below, the low angle turns
    // negative and the throw points down.
    const double theta = getLowAnge ? std::atan2(s - root, g * x) : std::atan2(s + root, g * x);
    const Vector3 launch = Lift(h, static_cast<float>(theta * RadiansToDegrees), up);
    return engine::Normalized(launch) * v;
}

Vector3 HighSchoolPhysicHelper::GetVelocity_SkewThrow(const Vector3& position, const Vector3& target,
                                                      float angle, const Vector3& up) {
    const Vector3 h(target.x - position.x, 0.f, target.z - position.z);
    const double x = glm::length(h);
    const double g = engine::Physics::gravity().y;
    const double sine = std::sin(2.0 * angle * DegreesToRadians);
    // sin(2θ) vanishes at 0 and 90 degrees: the speed would be infinite, and a velocity that is not
    // finite would poison whatever body it is given to.
    if (std::abs(sine) < 1e-6) return Vector3(0.f);
    // The flat range formula x = v² · sin(2θ) / |g| solved for v²; the minus cancels the sign of
    // downward gravity. For 10 m at 45 degrees and gravity −9.81, v² is 98.1 and the speed about
    // 9.9.
    const double squared = -x * g / sine;
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(squared >= 0.0) || !std::isfinite(squared)) return Vector3(0.f);
    const double speed = std::sqrt(squared);
    return engine::Normalized(Lift(h, angle, up)) * static_cast<float>(speed);
}

Vector3 HighSchoolPhysicHelper::RandomPositionOnPlaneCircle(const Vector3& orgin, float radius,
                                                            const Vector3& normal) {
    return PointOnCircle(orgin, radius, normal);
}

Vector3 HighSchoolPhysicHelper::RandomPositionInsideOnPlaneCircle(const Vector3& orgin, float radius,
                                                                  const Vector3& normal) {
    if (IsZero(normal)) return orgin;
    const Vector3 onCircle = PointOnCircle(Vector3(0.f), 1.f, normal);
    // The distance is uniform, not the area, so points lie denser near the centre.
    return orgin + onCircle * engine::Random::Range(0.1f, radius);
}

Vector3 HighSchoolPhysicHelper::RotationVector(const Vector3& direction, float angle, const Vector3& normal) {
    if (IsZero(normal)) return direction;
    const Vector3 turned = engine::AngleAxis(angle, normal) * direction;
    // Restoring the length removes any rounding drift from the rotation.
    return engine::Normalized(turned) * glm::length(direction);
}

int HighSchoolPhysicHelper::RandomWithRate(const std::vector<float>& percents) {
    if (percents.empty()) return -1;
    // Rates that add up to less than 100 leave the rest to −1: {20, 30} gives no index in about
    // half of the draws.
    return RateIndex(percents, engine::Random::Range(0.f, 100.f));
}

int HighSchoolPhysicHelper::RateIndex(const std::vector<float>& percents, float r) {
    float sum = 0.f;
    for (std::size_t i = 0; i < percents.size(); ++i) {
        sum += percents[i];
        // With {20, 30, 50} and r = 35 the sums run 20, 50, so the result is 1; r = 20 still
        // belongs to index 0.
        if (r <= sum) return static_cast<int>(i);
    }
    return -1;
}

} // namespace tarvix::common
