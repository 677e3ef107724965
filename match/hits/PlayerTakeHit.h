#pragma once

#include "match/hits/TakeHit.h"

namespace floatfall {

/// The player's hits: never knocked away, and a death either offers a revive or loses the match.
class PlayerTakeHit : public TakeHit {
public:
    /// Waits one frame: the player is not pushed (the collision sound still plays).
    engine::Routine AddForce(const engine::Collision& collision) override;
    /// Only while playing: the death, then the loss at once or the revive offer.
    void Die() override;

    /// Fewest characters left alive (the player removed) for a revive to be offered.
    static constexpr int MinAliveForRevive = 3;
    /// The frame that offers the revive (its template is "RevivePopup/RevivePopup").
    static constexpr const char* RevivePopupName = "RevivePopup";
};

} // namespace floatfall
