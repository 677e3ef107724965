#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace floatfall {

/// What the autopilot sees of the running match after a frame, as a player sees it on screen.
struct MatchView {
    /// The match is on (the waiting room is over and it is not decided yet).
    bool playing = false;
    bool playerAlive = false;
    /// The player stands on the ground and may jump.
    bool playerGrounded = false;
    engine::Vector3 player{0.f};
    /// Every other character still alive.
    std::vector<engine::Vector3> rivals;
    /// The point of each blade, sweeping weapon and train nearest to the player.
    std::vector<engine::Vector3> hazards;
    /// The main camera's axes, which turn a drag on the screen into a walking direction.
    engine::Vector3 cameraForward{0.f, 0.f, 1.f};
    engine::Vector3 cameraRight{1.f, 0.f, 0.f};
};

/// Looks at the match of the loaded scene.
MatchView LookAtMatch();

/// How the decided match of the loaded scene stands, for the runner's line.
struct MatchFacts {
    std::string arena;  // the arena's type name
    int characters = 0; // player and bots
    int position = 0;   // the player's finishing position
};

MatchFacts ReadMatchFacts();

} // namespace floatfall
