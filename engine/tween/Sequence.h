#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

/// A tween that plays other tweens one after another, e.g. a pop to 1.2 and back to 1. Each
/// step captures its start value when its turn comes. Steps take the sequence's time (game or
/// real); a step killed or whose target dies is skipped. Loops and easing do not apply to it.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    /// Plays `step` after everything appended so far; from now on only the sequence runs it.
    /// Append in the frame the step was made, before it starts on its own. Endless loops of a
    /// step become a single round.
    Sequence Append(Tween step) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;

private:
    friend class TweenSystem;
    explicit Sequence(Tween handle) : Tween(handle) {}
};

} // namespace engine
