#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;

/// How a looping tween starts its next round: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// Handle of one tween. Copies name the same tween. A tween plays from the first tween phase after
/// it was made (after LateUpdate, on game time unless told otherwise), captures its start value
/// when its delay is over, and lands exactly on its end value when its time is up. It dies when
/// it completes, when it is killed, or when its target object is destroyed (then without
/// completing). Calls on a handle whose tween is gone do nothing.
class Tween {
public:
    Tween() = default;

    /// Tweens the value behind `get` / `set` to `endValue` over `durationSeconds`. The start value
    /// is read when the tween starts. Returns an inactive handle when either function is empty.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float endValue,
                    float durationSeconds);
    /// The same, bound to `target`: the tween dies with it.
    static Tween To(const Object& target, std::function<float()> get, std::function<void(float)> set,
                    float endValue, float durationSeconds);

    Tween SetEase(Ease ease) const;
    /// Seconds to wait before starting (in the tween's own time: game or real).
    Tween SetDelay(float seconds) const;
    /// Plays `loops` rounds (-1: forever); a yoyo round plays backwards. Not for sequences.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// True: real time (unscaledDeltaTime), so the tween runs while the time scale is 0.
    Tween SetUpdate(bool unscaledTime) const;
    /// Binds the tween to `target`: it dies, without completing, when `target` is destroyed.
    Tween SetTarget(const Object& target) const;
    /// Called once when the tween completes (never when it is killed without completing).
    Tween OnComplete(std::function<void()> callback) const;

    /// Stops the tween. With `complete` it first jumps to its end value and calls OnComplete
    /// (a sequence completes every remaining step in order).
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    /// Playing or waiting for its delay.
    bool isActive() const;
    /// Seconds played since the delay ended, over all rounds; 0 once the tween is gone.
    float Elapsed() const;
    /// Seconds of one round without the delay (a sequence: all its steps); 0 once gone.
    float Duration() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0; // 0 never names a live tween
};

} // namespace engine
