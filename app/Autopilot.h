#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace floatfall {

struct MatchView;

/// Plays the match as a person would, through the scripted touch input only: it holds a finger
/// down and drags it toward a chosen rival to push it off its platform, steers clear of blades and
/// trains, lifts the finger to jump when one comes close or when it is stuck at an edge, and taps
/// the buttons of popups (the revive popup: revive the first time, decline after that). It keeps
/// its own random generator, so it never shifts the game's sequence.
class Autopilot {
public:
    explicit Autopilot(std::uint32_t seed);

    /// Looks at the match after a frame and scripts the input of the next one.
    void Step();
    /// Lifts the finger if it is down (the match is over).
    void Release();

private:
    void Steer(const MatchView& view);
    /// The world direction to walk in: toward the chosen rival, away from near hazards.
    engine::Vector3 ChooseDirection(const MatchView& view);
    /// A blade or a train is close enough to jump over.
    bool HazardClose(const MatchView& view) const;
    /// Notices steering that gets nowhere and then picks another rival for a while.
    void TrackHeadway(const MatchView& view, engine::Vector3 direction);
    /// Taps a popup button if one is showing; true when it did.
    bool TapPopups();

    std::mt19937 random_;
    bool fingerDown_ = false;
    engine::Vector2 pressPoint_{0.f};
    int framesToWait_ = 0; // frames before the next touch (after a jump or a tap)
    int stuckFrames_ = 0;  // frames of steering without getting anywhere
    engine::Vector3 lastPlayer_{0.f};
    int chosenRival_ = -1; // a rival picked after getting stuck, instead of the nearest
    int chosenFrames_ = 0; // frames left to chase it
    int revivesTapped_ = 0;
};

} // namespace floatfall
