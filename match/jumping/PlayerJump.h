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

    /// Reads this frame's touches and jumps on a release.
    void MobileJump();
    /// Jumps along the walking direction with a third of a unit horizontally, or straight up.
    void Jump() override;

    void Start() override;
    void Update() override;
};

} // namespace floatfall
