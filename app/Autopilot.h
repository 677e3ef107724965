#pragma once

#include "app/ScreenPilot.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace floatfall {

struct MatchView;

}

namespace floatfall {

/// Plays a round as a person would, through the scripted touch input only: it answers the screens
/// (ScreenPilot), and in the match it holds a finger down and drags it along the walk to the
/// nearest rival to push it off its platform, steers clear of blades and trains, and lifts the
/// finger to jump when one comes at it or when a rival on another platform can only be reached by
/// a jump. It keeps its own random generators, so it never shifts the game's sequence.
class Autopilot {
public:
    /// `visitShop`: this round goes through the shop before the match.
    explicit Autopilot(std::uint32_t seed, bool visitShop = false);

    /// Looks at the match after a frame and scripts the input of the next one.
    void Step();
    /// Lifts the finger if it is down (the match is over).
    void Release();
    /// Jumps made so far because a blade or a train came at the player.
    int hazardJumps() const { return hazardJumps_; }

private:
    void Steer(const MatchView& view);
    /// The world direction to walk in: along the walk to the nearest rival that can be reached
    /// (else straight at the nearest one), away from near hazards.
    engine::Vector3 ChooseDirection(const MatchView& view);
    engine::Vector3 AvoidHazards(engine::Vector3 want, const MatchView& view);
    /// A blade or a train is coming close: time to jump over it.
    bool HazardComing(const MatchView& view);
    /// Notices steering that gets nowhere: then steps back and picks another rival for a while,
    /// or, with the rival out of walking reach, asks for a jump toward it (true).
    bool TrackHeadway(const MatchView& view, engine::Vector3 direction);
    std::mt19937 random_;
    ScreenPilot screens_;
    bool fingerDown_ = false;
    engine::Vector2 pressPoint_{0.f};
    int framesToWait_ = 0; // frames before the next touch (after a jump or a tap)
    int framesSinceScreens_ = 0;
    int stuckFrames_ = 0; // frames of steering without getting anywhere
    engine::Vector3 lastPlayer_{0.f};
    int chosenRival_ = -1;         // a rival picked after getting stuck, instead of the nearest
    int chosenFrames_ = 0;         // frames left to chase it
    engine::Vector3 backOff_{0.f}; // the way back from a rival that did not give way
    int backOffFrames_ = 0;
    bool targetReachable_ = false;
    int sideSign_ = 1;              // which way round a hazard straight ahead is walked
    std::vector<float> hazardGaps_; // distance to each hazard after the previous frame
    int hazardJumps_ = 0;
};

} // namespace floatfall
