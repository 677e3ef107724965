// Every state the store can be left in by a kill: after each of its commits in seeded autoplayed
// rounds, the economy must be whole (a restart resumes from exactly that state).

#include "app/AutoplaySession.h"
#include "app/MatchReport.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::PreferenceChanges;
using engine::Preferences;
using engine::PreferenceValue;
using State = std::map<std::string, PreferenceValue>;

// Enough rounds for two shop visits that buy and two elite rewards, from the stake below.
constexpr int Rounds = 6;
constexpr int Seed = 3;

// A missing key and a value of another type both read as 0, so states can be compared without
// first checking that a key is there.
int IntOf(const State& state, const std::string& key) {
    const auto it = state.find(key);
    const auto* value = it == state.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return value ? *value : 0;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

/// Keys starting with `prefix` (and not with `unlessPrefix`) that are 1 in `after` but not in `before`.
int NewlySet(const State& before, const State& after, const std::string& prefix,
             const std::string& unlessPrefix = {}) {
    // The test for an empty unlessPrefix is needed because every key starts with the empty string,
    // which would leave nothing to count. A key going from missing or 0 to 1 counts; one that was
    // already 1 does not.
    int count = 0;
    for (const auto& [key, value] : after)
        if (StartsWith(key, prefix) && (unlessPrefix.empty() || !StartsWith(key, unlessPrefix)) &&
            IntOf(after, key) == 1 && IntOf(before, key) != 1)
            ++count;
    return count;
}

/// What is wrong with `after`, the state one commit after `before`; empty when nothing.
std::vector<std::string> Violations(const State& before, const State& after) {
    std::vector<std::string> found;
    // Elite keys also start with UNLOCKED_, so they are left out: earning an elite must not excuse
    // a drop in coins.
    const int bought = NewlySet(before, after, "UNLOCKED_", "UNLOCKED_ELITE_");
    if (IntOf(after, "COIN") < IntOf(before, "COIN") && bought == 0)
        found.push_back("coins spent with no character owned for them");
    // The drop and the new elite must fall in the same commit. REWARD_COUNT going from 3 to 0
    // together with an elite going from 0 to 1 is whole; either half alone is a state in which a
    // kill would lose the reward or leave it due again.
    const bool reset = IntOf(after, "REWARD_COUNT") < IntOf(before, "REWARD_COUNT");
    const bool earned = NewlySet(before, after, "UNLOCKED_ELITE_") > 0;
    if (reset != earned)
        found.push_back(reset ? "elite counter reset with no elite earned"
                              : "elite earned with the counter kept");
    if (IntOf(after, "LEVEL_MAX") < IntOf(after, "CURRENT_LEVEL"))
        found.push_back("LEVEL_MAX below CURRENT_LEVEL");
    // No selection, an empty name or a value that is not text passes; only a named character has
    // to be owned.
    const auto used = after.find("USED_CHARCTER");
    if (used != after.end()) {
        const auto* name = std::get_if<std::string>(&used->second);
        if (name && !name->empty() && IntOf(after, "UNLOCKED_" + *name) != 1)
            found.push_back("selected character " + *name + " not owned");
    }
    return found;
}

// The order matters when one commit touches a key twice: a key that is both quarantined and
// written ends with its new value, because values come last. An entry without a value is a
// deletion.
void Apply(State& state, const PreferenceChanges& commit) {
    if (commit.clearFirst) state.clear();
    for (const auto& [key, reason] : commit.quarantine)
        state.erase(key);
    for (const auto& [key, value] : commit.values) {
        if (value)
            state.insert_or_assign(key, *value);
        else
            state.erase(key);
    }
}

} // namespace

TEST(PreferenceCommits, EveryPrefixOfTheCommitsOfSeededRoundsKeepsTheEconomyWhole) {
    testsupport::ScratchDirectory data("floatfall-commits");
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(data.path().string());
    engine::Log::SetConsoleLevel(spdlog::level::warn);
    Preferences::Open(data.path().string());
    // A stake that lets the shop visits buy, and an elite that is due in the second round.
    Preferences::SetInt("COIN", 5000);
    Preferences::SetInt("REWARD_COUNT", 3);
    // Taken after the stake is set and before the observer is installed, so the first recorded
    // commit applies to exactly this state.
    State start;
    for (auto& [key, value] : Preferences::Entries())
        start.emplace(key, value);
    std::vector<PreferenceChanges> commits;
    Preferences::SetCommitObserver([&](const PreferenceChanges& commit) { commits.push_back(commit); });

    floatfall::RunOptions options;
    options.seed = Seed;
    options.matches = Rounds;
    int played = 0;
    {
        floatfall::AutoplaySession session(options);
        ASSERT_TRUE(session.Begin());
        for (int number = 1; number <= Rounds; ++number) {
            floatfall::MatchReport report;
            ASSERT_TRUE(session.PlayMatch(number, report)) << "round " << number;
            ++played;
            // Loads between rounds only, so five times for six rounds.
            if (number < Rounds) session.LoadNextMatch();
        }
    }
    // The session was destroyed at the end of the block above, so a commit made on its way out is
    // still recorded.
    Preferences::SetCommitObserver({});
    Preferences::Close();
    // The path is shared by the whole process; clearing it keeps later code from using this test's
    // scratch folder.
    engine::Application::SetPersistentDataPath({});

    State state = start;
    int spentCommits = 0;
    int elites = 0;
    std::vector<std::string> violations;
    for (std::size_t k = 0; k < commits.size(); ++k) {
        // Apply changes the state in place, so the earlier state is copied first for the
        // comparisons below.
        const State before = state;
        Apply(state, commits[k]);
        // Counts commits in which the balance falls, so two purchases saved in one commit would
        // count once.
        if (IntOf(state, "COIN") < IntOf(before, "COIN")) ++spentCommits;
        elites += NewlySet(before, state, "UNLOCKED_ELITE_");
        for (const std::string& v : Violations(before, state))
            violations.push_back("after commit " + std::to_string(k + 1) + ": " + v);
    }
    std::printf("prefix check: %zu commits, %zu prefixes, %zu violations, %d purchases, %d elites\n",
                commits.size(), commits.size(), violations.size(), spentCommits, elites);
    EXPECT_EQ(played, Rounds);
    EXPECT_GE(spentCommits, 2) << "the rounds must buy in the shop for the check to mean anything";
    EXPECT_GE(elites, 1) << "an elite must be earned for the check to mean anything";
    // The store starts without CURRENT_LEVEL, which reads as 0, and each round played adds one.
    EXPECT_EQ(IntOf(state, "CURRENT_LEVEL"), Rounds);
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(violations.empty()) << violations.size() << " of " << commits.size()
                                    << " prefixes broken, first: " << violations.front();
}
