/*
 * Builds tweens for transforms and colours on top of TweenSystem. The transform calls go through
 * Make, which creates a record bound to the transform's game object, and the fields for that kind
 * are then written into the record before the Tween is returned. Fade goes through Tween::To with
 * a getter and a setter instead. Kills and queries pass an object's handle on to the system, which
 * holds all the state.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

/// A new transform tween of `kind`; its record is returned for the fields of the kind.
TweenRecord& Make(Tween& out, TweenKind kind, Transform& transform, float durationSeconds) {
    TweenSystem& system = TweenSystem::Instance();
    out = system.Create(kind, durationSeconds, transform.gameObject().handle());
    // Find gives null for a tween that is not playing, so this relies on the one just created
    // being live. Callers fill the record at once, before a tween phase can step it.
    return *system.Find(out);
}

Tween MoveVector(TweenKind kind, Transform& transform, const Vector3& target, float durationSeconds) {
    Tween tween;
    Make(tween, kind, transform, durationSeconds).toVector = target;
    return tween;
}

// `axis` is 0, 1 or 2 for x, y or z: LocalMoveY to 5 stores axis 1 and toFloat 5.
Tween MoveAxis(int axis, Transform& transform, float target, float durationSeconds) {
    Tween tween;
    TweenRecord& r = Make(tween, TweenKind::LocalAxis, transform, durationSeconds);
    r.axis = axis;
    r.toFloat = target;
    return tween;
}

// The angles become a quaternion here, so whole turns are lost: 370 degrees about one axis ends in
// the same pose as 10.
Tween RotateTo(TweenKind kind, Transform& transform, const Vector3& degrees, float durationSeconds) {
    Tween tween;
    Make(tween, kind, transform, durationSeconds).toRotation = QuaternionEuler(degrees);
    return tween;
}

} // namespace

Tween Tweens::Move(Transform& transform, const Vector3& target, float durationSeconds) {
    return MoveVector(TweenKind::Position, transform, target, durationSeconds);
}

Tween Tweens::LocalMove(Transform& transform, const Vector3& target, float durationSeconds) {
    return MoveVector(TweenKind::LocalPosition, transform, target, durationSeconds);
}

Tween Tweens::LocalMoveX(Transform& transform, float target, float durationSeconds) {
    return MoveAxis(0, transform, target, durationSeconds);
}

Tween Tweens::LocalMoveY(Transform& transform, float target, float durationSeconds) {
    return MoveAxis(1, transform, target, durationSeconds);
}

Tween Tweens::LocalMoveZ(Transform& transform, float target, float durationSeconds) {
    return MoveAxis(2, transform, target, durationSeconds);
}

Tween Tweens::Scale(Transform& transform, const Vector3& target, float durationSeconds) {
    return MoveVector(TweenKind::Scale, transform, target, durationSeconds);
}

Tween Tweens::Scale(Transform& transform, float uniformTarget, float durationSeconds) {
    return Scale(transform, Vector3{uniformTarget}, durationSeconds);
}

Tween Tweens::Rotate(Transform& transform, const Vector3& degrees, float durationSeconds) {
    return RotateTo(TweenKind::Rotation, transform, degrees, durationSeconds);
}

Tween Tweens::LocalRotate(Transform& transform, const Vector3& degrees, float durationSeconds) {
    return RotateTo(TweenKind::LocalRotation, transform, degrees, durationSeconds);
}

Tween Tweens::ShakePosition(Transform& transform, float durationSeconds, float strength, int vibrato,
                            float randomnessDegrees, bool snapping, bool fadeOut) {
    return ShakePosition(transform, durationSeconds, Vector3{strength}, vibrato, randomnessDegrees, snapping,
                         fadeOut);
}

Tween Tweens::ShakePosition(Transform& transform, float durationSeconds, const Vector3& strength, int vibrato,
                            float randomnessDegrees, bool snapping, bool fadeOut) {
    Tween tween;
    TweenRecord& r = Make(tween, TweenKind::Shake, transform, durationSeconds);
    r.shakeStrength = strength;
    r.vibrato = vibrato;
    r.randomness = randomnessDegrees;
    r.snapping = snapping;
    r.fadeOut = fadeOut;
    return tween;
}

Tween Tweens::Fade(const Object& target, std::function<Color()> get, std::function<void(const Color&)> set,
                   float endAlpha, float durationSeconds) {
    // Calling an empty std::function throws, and the lambdas below would never test as empty
    // themselves, so a missing accessor has to be caught before it is wrapped.
    if (!get || !set) return Tween::To(nullptr, nullptr, endAlpha, durationSeconds);
    auto alpha = [get] { return get().a; };
    // Reads the colour afresh at each write, so a change of red, green or blue during the fade
    // survives: (1, 0, 0, 1) written with 0.5 becomes (1, 0, 0, 0.5).
    auto setAlpha = [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return Tween::To(target, alpha, setAlpha, endAlpha, durationSeconds);
}

int Tweens::Kill(const Object& target, bool complete) {
    return TweenSystem::Instance().KillObject(target.handle(), complete);
}

// Make binds tweens to the game object's handle, so the kill goes through that object and also
// reaches its fades.
int Tweens::Kill(Transform& transform, bool complete) {
    return Kill(transform.gameObject(), complete);
}

bool Tweens::IsTweening(const Object& target) {
    return TweenSystem::Instance().IsTweening(target.handle());
}

int Tweens::ActiveCount() {
    return TweenSystem::Instance().activeCount();
}

void Tweens::ForgetHistory() {
    TweenSystem::Instance().ForgetHistory();
}

} // namespace engine
