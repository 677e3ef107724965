#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace floatfall {

/// One character leaving the match.
struct DeathRecord {
    bool player = false;
    /// "water", "fall", "blade", "saw", "train" or "bump_into_water" (water or a fall shortly
    /// after a knock-back by another character).
    std::string cause;
    double seconds = 0.0; // game time since the match began
    engine::Vector3 position{0.f};
    int left = 0; // characters still in the match after this death
    /// A bot knocked into the water by the player.
    bool pushedByPlayer = false;
};

/// How one autoplayed match went, as the runner prints it.
struct MatchReport {
    int number = 0;     // 1-based, in the order played
    int level = 0;      // the level counter the match reported at its start
    std::string arena;  // the arena's type name
    int characters = 0; // player and bots
    int position = 0;   // the player's finishing position
    bool won = false;
    int coins = 0; // coins earned during the match
    int spent = 0; // coins the autopilot spent during the match
    double gameSeconds = 0.0;
    double wallMilliseconds = 0.0;
    /// Wall time of the frame that loaded the match scene and of the scene's first frame, which
    /// sets it up (0 when it was loaded before the run's frames began).
    double loadMilliseconds = 0.0;

    std::vector<DeathRecord> deaths; // in the order they happened
    /// The player's shields as the match began, and the weapon or train hits its blade shield took.
    bool playerShield = false;
    bool playerBladeShield = false;
    int bladeShieldBlocks = 0;
    int botShields = 0; // bots that began the match with the bump shield
    int playerRevives = 0;
    /// The autopilot: jumps it made because a hazard came at it, those the player survived (no
    /// weapon or train death within two seconds), and the knock-backs it gave bots.
    int hazardJumps = 0;
    int hazardJumpsInTime = 0;
    int playerBumps = 0;
    /// After the round: the coin balance, characters owned and elite characters earned.
    int balance = 0;
    int owned = 0;
    int elites = 0;
    /// The process's resident memory after the round, KiB (0 where the system does not say).
    long long residentKib = 0;
};

/// "match 3: level 3, arena Circle, characters 4, position 2, result lose, coins 90, game 61.2 s,
/// wall 310 ms"; " spent N" follows the coins when coins were spent.
std::string FormatMatchLine(const MatchReport& match);
/// The match line without its wall time: what a replay of the match prints again.
std::string FormatMatchFacts(const MatchReport& match);

/// "summary: matches 5, wins 2, mean position 2.40, coins 410, game 305.2 s, wall 1.52 s, 200.8x real
/// time"; `wallSeconds` is the whole run's, start-up included.
/// The match as one JSON object on one line: the match line's fields, the deaths, the shields, the
/// autopilot's figures and the economy after the round.
std::string FormatMatchJson(const MatchReport& match);

std::string FormatSummary(const std::vector<MatchReport>& matches, double wallSeconds);

} // namespace floatfall
