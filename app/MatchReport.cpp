/*
 * Turns finished match reports into text: a readable line, a JSON line and a summary of a whole
 * run. The readable line is built in two layers, so that the facts a replay can repeat stay apart
 * from the wall time, which differs from run to run. Nothing is kept between calls.
 */
#include "app/MatchReport.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace floatfall {

std::string FormatMatchLine(const MatchReport& m) {
    return FormatMatchFacts(m) + fmt::format(", wall {:.0f} ms", m.wallMilliseconds);
}

std::string FormatMatchFacts(const MatchReport& m) {
    std::string line =
        fmt::format("match {}: level {}, arena {}, characters {}, position {}, result {}, coins {}", m.number,
                    m.level, m.arena, m.characters, m.position, m.won ? "win" : "lose", m.coins);
    // A match without spending gets no such part. With 90 coins earned and 20 spent the line reads
    // "coins 90 spent 20, game ...".
    if (m.spent > 0) line += fmt::format(" spent {}", m.spent);
    line += fmt::format(", game {:.1f} s", m.gameSeconds);
    return line;
}

std::string FormatMatchJson(const MatchReport& m) {
    // Made an array explicitly, so that a match without deaths prints [] and not null.
    nlohmann::json deaths = nlohmann::json::array();
    for (const DeathRecord& d : m.deaths)
        deaths.push_back({{"who", d.player ? "player" : "bot"},
                          {"cause", d.cause},
                          {"time", d.seconds},
                          {"position", {d.position.x, d.position.y, d.position.z}},
                          {"left", d.left},
                          {"pushed_by_player", d.pushedByPlayer}});
    // nlohmann::json takes a brace list for an object only when each element is a pair that starts
    // with a string; one entry of another shape would turn the whole list into an array.
    const nlohmann::json match = {
        {"match", m.number},
        {"level", m.level},
        {"arena", m.arena},
        {"characters", m.characters},
        {"position", m.position},
        {"result", m.won ? "win" : "lose"},
        {"coins", m.coins},
        {"spent", m.spent},
        {"game_seconds", m.gameSeconds},
        {"wall_ms", m.wallMilliseconds},
        {"load_ms", m.loadMilliseconds},
        {"deaths", deaths},
        {"shields",
         {{"player_shield", m.playerShield},
          {"player_blade_shield", m.playerBladeShield},
          {"blade_shield_blocks", m.bladeShieldBlocks},
          {"bot_shields", m.botShields}}},
        {"revives", m.playerRevives},
        {"autopilot",
         {{"hazard_jumps", m.hazardJumps},
          {"hazard_jumps_in_time", m.hazardJumpsInTime},
          {"bumps", m.playerBumps}}},
        {"economy", {{"balance", m.balance}, {"owned", m.owned}, {"elites", m.elites}}},
        {"rss_kib", m.residentKib},
    };
    // Without an indent dump writes no line breaks and escapes those inside strings, so one match
    // stays one line.
    return match.dump();
}

std::string FormatSummary(const std::vector<MatchReport>& matches, double wallSeconds) {
    int wins = 0;
    long long positions = 0;
    long long coins = 0;
    double game = 0.0;
    for (const MatchReport& m : matches) {
        wins += m.won ? 1 : 0;
        positions += m.position;
        coins += m.coins;
        game += m.gameSeconds;
    }
    // The cast prevents a whole-number division: positions 1, 2 and 4 give 7 / 3 = 2.33, not 2. An
    // empty run gives 0 instead of dividing by zero.
    const double meanPosition = matches.empty() ? 0.0 : static_cast<double>(positions) / matches.size();
    const double realTime = wallSeconds > 0.0 ? game / wallSeconds : 0.0;
    return fmt::format(
        "summary: matches {}, wins {}, mean position {:.2f}, coins {}, game {:.1f} s, wall {:.2f} s, "
        "{:.1f}x real time",
        matches.size(), wins, meanPosition, coins, game, wallSeconds, realTime);
}

} // namespace floatfall
