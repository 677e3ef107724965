#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakePattern.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// What a tween drives. Transform kinds write the transform of their target game object.
enum class TweenKind : std::uint8_t {
    Float,         // getter / setter
    Position,      // world position
    LocalPosition, // local position
    LocalAxis,     // one component of the local position
    Scale,         // local scale
    Rotation,      // world rotation
    LocalRotation, // local rotation
    Shake,         // local position around its start
    Sequence,      // children one after another
    Interval,      // a pause inside a sequence
    Callback,      // a call inside a sequence
};

/// One slot of the tween pool. A kind uses only its own fields; the union of all of them keeps
/// the pool a flat array that is reused without allocating once it has grown.
struct TweenRecord {
    enum class State : std::uint8_t { Free, Active, Dead };

    std::uint32_t generation = 1;
    State state = State::Free;
    TweenKind kind = TweenKind::Float;
    bool hasTarget = false;
    bool started = false;    // start values captured (after the delay)
    bool unscaled = false;   // real time instead of game time
    bool inSequence = false; // stepped by its sequence, not on its own
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;        // -1: forever
    int axis = 0;         // LocalAxis: 0 x, 1 y, 2 z
    ObjectHandle target;  // dies with it (when hasTarget)
    ObjectHandle subject; // the game object whose transform a transform kind writes

    float duration = 0.f; // seconds of one round
    float delay = 0.f;    // seconds before the start
    double clock = 0.0;   // seconds since the first step, delay included

    float fromFloat = 0.f, toFloat = 0.f;
    Vector3 fromVector{0.f}, toVector{0.f};
    Quaternion fromRotation{QuaternionIdentity}, toRotation{QuaternionIdentity};

    // Shake settings, turned into `shake` when the tween starts.
    Vector3 shakeStrength{0.f};
    int vibrato = 10;
    float randomness = 90.f;
    bool snapping = false;
    bool fadeOut = true;
    ShakePattern shake;

    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onComplete;

    std::vector<Tween> children; // Sequence: in play order
    std::size_t currentChild = 0;

    /// Back to a fresh record of `kind`; keeps the generation and the capacity of its lists.
    void Reset(TweenKind newKind, float durationSeconds);
};

} // namespace engine
