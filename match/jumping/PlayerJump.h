#pragma once

#include "match/jumping/CharacterJump.h"

namespace floatfall {

class Mover;

/// Jumps the player whenever a single finger lifts (a tap or the end of a steering drag) and
/// whenever a second finger lifts while the first one steers, in the direction just walked.
class PlayerJump : public CharacterJump {
public:
    engine::Ref<Mover> mover;
    /// Finger travel in pixels at which `c` is raised.
    float offset = 0.f;
    /// Screen position (x, y, 0) where the current touch began.
    engine::Vector3 firstPos{0.f};
    /// The current touch has travelled at least `offset`; no jump decision reads it.
    bool c = false;
    /// Game time of the last pointer press (SwipeToJump).
    float timeBegin = 0.f;

    /// Longest press, in seconds of game time, that SwipeToJump takes for a swipe.
    static constexpr float SwipeSeconds = 0.2f;
    /// Shorter swipes than this, in pixels, jump straight up.
    static constexpr float SwipeMinimum = 10.f;

    /// Reads this frame's touches and jumps on a release.
    void MobileJump();
    /// Jumps along the walking direction with a third of a unit horizontally, or straight up.
    void Jump() override;
    /// Jumps along a screen swipe `direction` (pixels), two thirds of a unit horizontally relative
    /// to the main camera; straight up for a swipe shorter than SwipeMinimum.
    void Jump(const engine::Vector3& direction);
    /// Desk-build trigger: the Space key or the release of the primary pointer jumps.
    void EditorJump();
    /// A press of the primary pointer released within SwipeSeconds jumps along the swipe.
    void SwipeToJump();

    void Start() override;
    void Update() override;
};

} // namespace floatfall
