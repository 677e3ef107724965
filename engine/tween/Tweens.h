#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class Object;
class Transform;

/// Tweens of transforms and colours. Each one is bound to the transform's game object (or the
/// given target) and dies with it. Example:
/// `Tweens::Scale(panel, 1.f, 0.2f).SetEase(Ease::OutBack).OnComplete([] { ... })`.
class Tweens {
public:
    /// World position to `target`.
    static Tween Move(Transform& transform, const Vector3& target, float durationSeconds);
    static Tween LocalMove(Transform& transform, const Vector3& target, float durationSeconds);
    /// One axis of the local position; the other two stay free for other code to change.
    static Tween LocalMoveX(Transform& transform, float target, float durationSeconds);
    static Tween LocalMoveY(Transform& transform, float target, float durationSeconds);
    static Tween LocalMoveZ(Transform& transform, float target, float durationSeconds);
    /// Local scale.
    static Tween Scale(Transform& transform, const Vector3& target, float durationSeconds);
    static Tween Scale(Transform& transform, float uniformTarget, float durationSeconds);
    /// World / local rotation to the Euler angles `degrees`, along the shortest arc.
    static Tween Rotate(Transform& transform, const Vector3& degrees, float durationSeconds);
    static Tween LocalRotate(Transform& transform, const Vector3& degrees, float durationSeconds);
    /// Shakes the local position around where it is at the start and puts it back exactly there
    /// at the end. `vibrato` swings per second, each turned up to `randomnessDegrees` from the
    /// opposite of the last; every offset stays within `strength` on each axis. Linear timing
    /// unless SetEase says otherwise.
    static Tween ShakePosition(Transform& transform, float durationSeconds, float strength = 1.f,
                               int vibrato = 10, float randomnessDegrees = 90.f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float durationSeconds, const Vector3& strength,
                               int vibrato = 10, float randomnessDegrees = 90.f, bool snapping = false,
                               bool fadeOut = true);
    /// Opacity of anything with a colour (an image, a material): `get` and `set` reach the colour;
    /// red, green and blue are left as they are at each step.
    static Tween Fade(const Object& target, std::function<Color()> get, std::function<void(const Color&)> set,
                      float endAlpha, float durationSeconds);
    static Sequence CreateSequence() { return Sequence::Create(); }

    /// Kills every tween bound to `target` (or to the transform's object); returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(Transform& transform, bool complete = false);
    static bool IsTweening(const Object& target);
    /// Between scenes: the next shakes draw as the first ones of the process did.
    static void ForgetHistory();
    /// Tweens alive right now (sequence steps included).
    static int ActiveCount();
};

} // namespace engine
