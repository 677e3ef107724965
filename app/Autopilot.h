#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <random>
#include <vector>

namespace floatfall {

struct MatchView;

}

namespace engine {
class Behaviour;
}

namespace floatfall {

/// Plays the match as a person would, through the scripted touch input only: it holds a finger
/// down and drags it along the walk to the nearest rival to push it off its platform, steers clear
/// of blades and trains, lifts the finger to jump when one comes at it or when a rival on another
/// platform can only be reached by a jump, and taps the buttons of popups (the
/// revive popup: revive the first time, decline after that; messages: OK; consent: agree). It keeps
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
    /// The world direction to walk in: along the walk to the nearest rival that can be reached
    /// (else straight at the nearest one), away from near hazards.
    engine::Vector3 ChooseDirection(const MatchView& view);
    engine::Vector3 AvoidHazards(engine::Vector3 want, const MatchView& view);
    /// A blade or a train is coming close: time to jump over it.
    bool HazardComing(const MatchView& view);
    /// Notices steering that gets nowhere: then picks another rival for a while, or, with the
    /// rival out of walking reach, asks for a jump toward it (true).
    bool TrackHeadway(const MatchView& view, engine::Vector3 direction);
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
    bool targetReachable_ = false;
    int revivesTapped_ = 0;
    int sideSign_ = 1;                      // which way round a hazard straight ahead is walked
    std::vector<float> hazardGaps_;         // distance to each hazard after the previous frame
    engine::Ref<engine::Behaviour> tapped_; // the last button tapped, while its popup is up
};

} // namespace floatfall
