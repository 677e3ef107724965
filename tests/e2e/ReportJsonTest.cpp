/*
 * Plays two matches in one run and holds the JSON report against the printed match lines, which
 * are an independent account of the same matches. Within a row it also checks that the list of
 * deaths agrees with the result and the position. The balance is carried from one match to the
 * next, so the rows have to be read in order.
 */
#include "tests/e2e/RunnerOutput.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

} // namespace

TEST(ReportJson, EachMatchIsOneObjectWithItsLineItsDeathsAndTheBalance) {
    const e2e::ScopedEnvironment noAds("FLOATFALL_ADS", "none");
    testsupport::ScratchDirectory scratch{"floatfall-report-json"};
    const fs::path report = scratch.path() / "matches.jsonl";
    const testsupport::GameRun run = testsupport::RunGame(
        "--headless --autoplay --matches 2 --seed 23 --report-json '" + report.string() + "'",
        scratch.path() / "data");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<e2e::MatchLine> lines = e2e::MatchLines(run.output);
    const std::vector<nlohmann::json> matches = e2e::JsonLines(report);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    ASSERT_EQ(matches.size(), lines.size());
    // A closed list: a new cause of death in the game has to be added here as well.
    const std::set<std::string> causes = {"water", "fall", "blade", "saw", "train", "bump_into_water"};
    // Starts at 0 because the data folder is new. A match that pays 30, then one that pays 50 with
    // 60 spent, must report 30 and then 20.
    int balance = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1));
        const nlohmann::json& m = matches[i];
        const e2e::MatchLine& line = lines[i];
        EXPECT_EQ(m.at("match"), line.number);
        EXPECT_EQ(m.at("level"), line.level);
        EXPECT_EQ(m.at("arena"), line.arena);
        EXPECT_EQ(m.at("characters"), line.characters);
        EXPECT_EQ(m.at("position"), line.position);
        EXPECT_EQ(m.at("result"), line.result);
        EXPECT_EQ(m.at("coins"), line.coins);
        // Every death in time order, each leaving one character fewer; a lost match ends with the
        // player's (no revive without videos), a won one with the last bot's.
        const nlohmann::json& deaths = m.at("deaths");
        ASSERT_FALSE(deaths.empty());
        int left = line.characters;
        double time = 0.0;
        for (const nlohmann::json& d : deaths) {
            EXPECT_TRUE(causes.count(d.at("cause"))) << d.dump();
            // Equal times are allowed, since two characters can die at the same moment.
            EXPECT_GE(d.at("time").get<double>(), time);
            time = d.at("time");
            // The count is lowered before it is compared: with 6 characters the first death must
            // report 5 left.
            EXPECT_EQ(d.at("left"), --left) << d.dump();
            EXPECT_EQ(d.at("position").size(), 3u);
        }
        EXPECT_EQ(deaths.back().at("who"), line.result == "win" ? "bot" : "player");
        // A losing player is the last death listed, so the position follows from the count: 6
        // characters and 3 deaths give 6 - 3 + 1 = 4. After a win with 5 deaths the sum gives 2,
        // which must not be the position, so both sides are false.
        EXPECT_EQ(line.result == "lose",
                  line.characters - static_cast<int>(deaths.size()) + 1 == line.position);
        EXPECT_FALSE(m.at("shields").at("player_shield"));
        balance += line.coins - line.spent;
        EXPECT_EQ(m.at("economy").at("balance"), balance);
    }
}
