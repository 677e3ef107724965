#pragma once

#include <string>
#include <vector>

namespace floatfall {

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
};

/// "match 3: level 3, arena Circle, characters 4, position 2, result lose, coins 90, game 61.2 s,
/// wall 310 ms"; " spent N" follows the coins when coins were spent.
std::string FormatMatchLine(const MatchReport& match);

/// "summary: matches 5, wins 2, mean position 2.40, coins 410, game 305.2 s, wall 1.52 s, 200.8x real
/// time"; `wallSeconds` is the whole run's, start-up included.
std::string FormatSummary(const std::vector<MatchReport>& matches, double wallSeconds);

} // namespace floatfall
