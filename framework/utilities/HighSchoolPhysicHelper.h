#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace tarvix::common {

/// Stateless throw and circle geometry. Vectors are world space; angle parameters are degrees.
/// Random draws come from the game's generator (engine::Random).
class HighSchoolPhysicHelper {
public:
    /// Launch velocity of speed `v` (m/s) that lands a throw from `position` on `target` under a
    /// gravity of 9.81 m/s² against `up`: the low arc when `getLowAnge`, else the high one. Zero when
    /// the target is out of reach at that speed. Targets above or below the launch point use the
    /// textbook ballistic angle for their height difference.
    static engine::Vector3 GetAngleThrow_SkewThrow(const engine::Vector3& position,
                                                   const engine::Vector3& target, float v,
                                                   const engine::Vector3& up, bool getLowAnge);
    /// Launch velocity at elevation `angle` (degrees) that covers the horizontal distance from
    /// `position` to `target` (heights ignored) under the physics gravity. Zero when no finite speed
    /// does it (angle 0 or 90, or gravity that does not pull down).
    static engine::Vector3 GetVelocity_SkewThrow(const engine::Vector3& position,
                                                 const engine::Vector3& target, float angle,
                                                 const engine::Vector3& up);
    /// A random point on the circle of `radius` around `orgin` in the plane perpendicular to
    /// `normal`; `orgin` itself when `normal` is zero (there is no plane).
    static engine::Vector3 RandomPositionOnPlaneCircle(const engine::Vector3& orgin, float radius,
                                                       const engine::Vector3& normal);
    /// As RandomPositionOnPlaneCircle, at a distance drawn uniformly from [0.1, radius].
    static engine::Vector3 RandomPositionInsideOnPlaneCircle(const engine::Vector3& orgin, float radius,
                                                             const engine::Vector3& normal);
    /// `direction` turned by `angle` degrees about `normal`, keeping its length; unchanged when
    /// `normal` is zero.
    static engine::Vector3 RotationVector(const engine::Vector3& direction, float angle,
                                          const engine::Vector3& normal);
    /// Draws r uniformly from [0, 100] and returns RateIndex(percents, r); -1 for an empty list.
    static int RandomWithRate(const std::vector<float>& percents);
    /// The first index whose running sum of `percents` reaches `r`; -1 when the sum stays below it.
    static int RateIndex(const std::vector<float>& percents, float r);
};

} // namespace tarvix::common
