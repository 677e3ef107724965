#pragma once

#include "app/MatchReport.h"

#include "engine/core/Ref.h"

#include <vector>

namespace floatfall {

class TakeHit;

/// Follows the characters of the match being played, frame by frame, for the runner's report: who
/// left the match of what, when and where, the shields they began with and what those took, the
/// knock-backs the player gave and its revivals.
class CharacterWatch {
public:
    /// After every frame of the match, with the game seconds since it began.
    void Look(double matchSeconds);
    /// A jump the autopilot made because a hazard came at it, at `matchSeconds`.
    void NoteHazardJump(double matchSeconds);
    /// Adds what was seen to `report`.
    void Fill(MatchReport& report) const;

private:
    struct Tracked {
        engine::Ref<TakeHit> hit;
        bool player = false;
        bool dead = false;
        bool bladeShield = false;
        double bumpSeen = -1.0;
    };
    void TrackNewCharacters();
    /// The shields worn as the match is played (they are handed out while it is set up).
    void NoteShields();
    DeathRecord Record(const Tracked& t, double matchSeconds) const;

    bool shieldsNoted_ = false;
    std::vector<Tracked> tracked_;
    MatchReport seen_;
    std::vector<double> hazardJumps_;
};

} // namespace floatfall
