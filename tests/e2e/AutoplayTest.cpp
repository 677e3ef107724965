/*
 * Runs the real game as a separate process that plays matches by itself, and judges it from
 * outside. The exit code, the match and summary lines in its output, the level events in the data
 * folder and the saved preferences must agree with each other. Runs on the same data folder
 * continue from the level saved there, so tests share a folder to follow progress and use separate
 * ones where two runs must start alike.
 */
#include "tests/e2e/RunnerOutput.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using e2e::Bonus;
using e2e::Events;
using e2e::MatchLine;
using e2e::MatchLines;
using e2e::SummaryLines;

/// Spawn points of the circle arena, as the shipped content holds them.
int CircleSpawnPoints() {
    std::ifstream in(fs::path(FLOATFALL_CONTENT_DIR) /
                     "resources/Prefabs/Arenas/CircleArena/CircleArena.json");
    const nlohmann::json arena = nlohmann::json::parse(in);
    // Stays -1 if no UserPoints is found; the expected count of characters is then 0 and the
    // comparison in the caller fails.
    int points = -1;
    // Walks the tree with a stack of its own instead of recursion. The pointers stay valid because
    // `arena` is const and outlives the loop.
    std::vector<const nlohmann::json*> nodes{&arena};
    while (!nodes.empty()) {
        const nlohmann::json* node = nodes.back();
        nodes.pop_back();
        // Leaf nodes may lack either key, and at() throws on a missing one, so contains() is asked
        // first.
        if (node->contains("components"))
            for (const auto& c : node->at("components"))
                if (c.value("$type", "") == "UserPoints") points = static_cast<int>(c.at("points").size());
        if (node->contains("children"))
            for (const auto& child : node->at("children"))
                nodes.push_back(&child);
    }
    return points;
}

class Autoplay : public ::testing::Test {
protected:
    fs::path Dir(const std::string& name) {
        // An existing folder is no error here, so asking twice for the same name gives the same
        // folder with its contents.
        fs::create_directories(scratch.path() / name);
        return scratch.path() / name;
    }
    testsupport::ScratchDirectory scratch{"floatfall-autoplay"};
};

} // namespace

TEST_F(Autoplay, FiveSeededMatchesClimbTheLevelsAndPayByPosition) {
    // No videos: each round then pays exactly its finish's bonus (the whole-loop test counts the
    // triple coins and the other video rewards).
    const e2e::ScopedEnvironment noAds("FLOATFALL_ADS", "none");
    // The setting above lasts until the end of the test, so it covers the second process below as
    // well.
    const fs::path data = Dir("data");
    const testsupport::GameRun run =
        testsupport::RunGame("--headless --autoplay --matches 5 --seed 11", data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<MatchLine> lines = MatchLines(run.output);
    // The loop indexes all three lists up to 4, so their sizes are asserted before it starts.
    ASSERT_EQ(lines.size(), 5u) << run.output;
    EXPECT_EQ(SummaryLines(run.output), 1) << run.output;

    const std::vector<nlohmann::json> starts = Events(data, "level_start");
    const std::vector<nlohmann::json> finishes = Events(data, "level_finish");
    ASSERT_EQ(starts.size(), 5u);
    ASSERT_EQ(finishes.size(), 5u);
    // The data folder is new, so the coins start at zero and the saved balance must equal the sum
    // of the five bonuses.
    int balance = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1));
        const MatchLine& line = lines[i];
        // Levels rise by one from 1; the first five levels have the player and three bots.
        EXPECT_EQ(line.number, i + 1);
        EXPECT_EQ(starts[i].at("level"), i + 1);
        EXPECT_EQ(line.level, i + 1);
        EXPECT_EQ(line.arena, "Circle");
        EXPECT_EQ(line.characters, 4);
        // The finish is reported with a position in range, and the balance grew by its bonus.
        const int position = finishes[i].at("position");
        EXPECT_EQ(finishes[i].at("level"), i + 1);
        EXPECT_GE(position, 1);
        EXPECT_LE(position, line.characters);
        EXPECT_EQ(position, line.position);
        EXPECT_EQ(finishes[i].at("result"), line.result);
        // Compares two truth values, so it fails for a win at position 2 as well as for a loss at
        // position 1.
        EXPECT_EQ(line.result == "win", position == 1);
        EXPECT_EQ(line.coins, Bonus(position));
        EXPECT_GT(line.gameSeconds, 0.0);
        balance += Bonus(position);
    }
    const nlohmann::json prefs = e2e::DumpPrefs(data);
    EXPECT_EQ(prefs.at("COIN"), balance);
    // The saved value is the last level played, not the next one, which is why the following
    // process starts at 6.
    EXPECT_EQ(prefs.at("CURRENT_LEVEL"), 5);

    // The sixth level, in a new process on the same data: one bot per spawn point.
    const testsupport::GameRun sixth =
        testsupport::RunGame("--headless --autoplay --matches 1 --seed 11", data);
    ASSERT_EQ(sixth.exitCode, 0) << sixth.output;
    const std::vector<MatchLine> more = MatchLines(sixth.output);
    ASSERT_EQ(more.size(), 1u) << sixth.output;
    EXPECT_EQ(more[0].level, 6);
    // The extra one is the player; with a -1 from a failed lookup this would expect 0.
    EXPECT_EQ(more[0].characters, CircleSpawnPoints() + 1);
    // The events of both processes gather in the same folder: five starts from the first run and
    // one from the second, found at index 5.
    const std::vector<nlohmann::json> allStarts = Events(data, "level_start");
    ASSERT_EQ(allStarts.size(), 6u);
    EXPECT_EQ(allStarts[5].at("level"), 6);
}

TEST_F(Autoplay, AStartLevelPlaysTheFirstRoundThereAndTheLevelsGoOnFromIt) {
    const fs::path data = Dir("data");
    const testsupport::GameRun run =
        testsupport::RunGame("--headless --autoplay --matches 2 --seed 5 --start-level 11", data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<MatchLine> lines = MatchLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0].level, 11);
    EXPECT_EQ(lines[1].level, 12);
    // Two rounds from level 11 play 11 and 12, and the last of them is what gets saved.
    EXPECT_EQ(e2e::DumpPrefs(data).at("CURRENT_LEVEL"), 12);
}

TEST_F(Autoplay, TheSameSeedPlaysTheSameMatches) {
    const char* args = "--headless --autoplay --matches 2 --seed 4242";
    // With one shared folder the second run would start from the level and coins saved by the
    // first, and the same seed would no longer mean the same matches.
    const testsupport::GameRun first = testsupport::RunGame(args, Dir("first"));
    const testsupport::GameRun second = testsupport::RunGame(args, Dir("second"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<MatchLine> a = MatchLines(first.output);
    const std::vector<MatchLine> b = MatchLines(second.output);
    ASSERT_EQ(a.size(), 2u) << first.output;
    ASSERT_EQ(b.size(), 2u) << second.output;
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].withoutWall, b[i].withoutWall);
}

TEST_F(Autoplay, FailsWithoutAMatchScene) {
    // A content folder without scenes: nothing to play is an error, not an empty success.
    const fs::path content = Dir("content");
    fs::copy(FLOATFALL_CONTENT_DIR, content, fs::copy_options::recursive);
    // Only the scenes go; the rest of the content stays whole, so the missing scene is the one
    // reason to fail.
    fs::remove_all(content / "scenes");
    const testsupport::GameRun run = testsupport::RunGame(
        "--headless --autoplay --matches 1 --content-dir '" + content.string() + "'", Dir("data"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no scenes/Match.json"), std::string::npos) << run.output;
    EXPECT_TRUE(MatchLines(run.output).empty());
}

TEST_F(Autoplay, AMatchThatCannotStartFailsTheRun) {
    // The arena without its spawn points: the match reports why and never starts.
    const fs::path content = Dir("content");
    fs::copy(FLOATFALL_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path arenaFile = content / "resources/Prefabs/Arenas/CircleArena/CircleArena.json";
    nlohmann::json arena = nlohmann::json::parse(std::ifstream(arenaFile));
    auto& components = arena.at("components");
    // Components without a type compare as an empty string and are kept, where at() would throw.
    components.erase(
        std::remove_if(components.begin(), components.end(),
                       [](const nlohmann::json& c) { return c.value("$type", "") == "UserPoints"; }),
        components.end());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the game reads it.
    std::ofstream(arenaFile) << arena.dump(2);
    // Two matches are requested, but the run has to fail with the first and print no match line at
    // all.
    const testsupport::GameRun run = testsupport::RunGame(
        "--headless --autoplay --matches 2 --content-dir '" + content.string() + "'", Dir("data"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("match 1 did not start"), std::string::npos) << run.output;
    EXPECT_TRUE(MatchLines(run.output).empty());
    EXPECT_EQ(SummaryLines(run.output), 1) << "the summary still closes the run";
}

TEST_F(Autoplay, RejectsCommandLinesItCannotPlay) {
    // Covers a count of zero, autoplay without headless, a match count without autoplay, and
    // autoplay combined with options for other kinds of run.
    for (const char* args : {"--headless --autoplay --matches 0", "--autoplay --matches 1",
                             "--headless --matches 2", "--headless --autoplay --frames 10",
                             "--headless --autoplay --demo", "--headless --autoplay --match"}) {
        const testsupport::GameRun run = testsupport::RunGame(args, Dir("data"));
        EXPECT_NE(run.exitCode, 0) << args;
        EXPECT_TRUE(MatchLines(run.output).empty()) << args;
    }
}
