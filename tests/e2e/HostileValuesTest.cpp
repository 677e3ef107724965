// A store edited by hand (or by an older, broken build): what one match makes of each stored value.

#include "engine/prefs/PreferenceFile.h"
#include "tests/e2e/RunnerOutput.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One hand-made row and what must hold after a match. Rows with the same run number share one
// database and one match, so a key may appear only once per run: it is the table's primary key,
// and a second INSERT of it would fail the setup.
struct Case {
    int run;
    const char* key;
    // Pasted into the INSERT as it stands, so text brings its own quotes, as in 2, 'Rumble'.
    const char* stored; // kind, value as SQL
    /// Checks the store after one match, given the coins the match paid.
    std::function<void(const nlohmann::json& prefs, int paid)> after;
    bool quarantined; // the row is kept in preferences_quarantine
};

// Joins the set-aside keys with commas, in key order. If the query cannot be prepared, for
// instance because the table does not exist, the result is empty, the same as for a table without
// rows; finalizing the null statement is then a no-op.
std::string QuarantinedKeys(const fs::path& database) {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    std::string keys;
    if (sqlite3_prepare_v2(db, "SELECT key FROM preferences_quarantine ORDER BY key", -1, &s, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            keys += std::string(keys.empty() ? "" : ",") +
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return keys;
}

int EliteEarned(const nlohmann::json& prefs) {
    int earned = 0;
    for (const char* name : {"Phantom", "Titan", "Aurora"})
        earned += prefs.value(std::string("UNLOCKED_ELITE_") + name, 0);
    return earned;
}

} // namespace

TEST(HostileValues, EachStoredValueIsReadSafelyAndWhatCannotBeUsedIsKeptAside) {
    const e2e::ScopedEnvironment noAds("FLOATFALL_ADS", "none");
    // The balance read as 0 shows as a store holding exactly what the match paid.
    const auto paidOnly = [](const nlohmann::json& prefs, int paid) {
        EXPECT_EQ(prefs.value("COIN", -1), paid);
    };
    // Being unusable as a balance is not the same as being set aside: 2147483648 is one more than
    // an int holds and its row goes to quarantine, while -500 fits an int and is only read as 0.
    const std::vector<Case> cases = {
        {0, "COIN", "1, 2.5", paidOnly, true},
        {1, "COIN", "0, 2147483648", paidOnly, true},
        {2, "COIN", "0, -500", paidOnly, false},
        {0, "CURRENT_LEVEL", "0, 2147483647",
         [](const nlohmann::json& prefs, int) {
             EXPECT_EQ(prefs.value("CURRENT_LEVEL", 0), INT_MAX) << "held at the top, not wrapped";
             EXPECT_EQ(prefs.value("LEVEL_MAX", 0), INT_MAX);
         },
         false},
        {1, "LEVEL_MAX", "0, -3",
         [](const nlohmann::json& prefs, int) {
             EXPECT_EQ(prefs.value("CURRENT_LEVEL", 0), 1);
             EXPECT_EQ(prefs.value("LEVEL_MAX", 0), 1);
         },
         false},
        {0, "REWARD_COUNT", "0, 2147483647",
         [](const nlohmann::json& prefs, int) {
             // The default of -1 differs from the expected 0, so a missing key fails here instead
             // of passing for a reset counter.
             EXPECT_EQ(prefs.value("REWARD_COUNT", -1), 0) << "the counter is full: an elite, then 0";
             EXPECT_EQ(EliteEarned(prefs), 1);
         },
         false},
        {0, "USED_CHARCTER", "2, 'Rumble'",
         [](const nlohmann::json& prefs, int) {
             EXPECT_FALSE(prefs.contains("UNLOCKED_Rumble")) << "selecting is not owning";
             EXPECT_EQ(prefs.value("USED_CHARCTER", ""), "Rumble") << "nothing the player chose is replaced";
         },
         false},
    };

    // Cases on keys that do not meet share a run, so that few runs cover them all.
    std::vector<std::vector<const Case*>> runs;
    // The pointers stay valid because cases is const and does not grow. Run numbers should have no
    // gaps: an unused number below the highest would still get a database and a match of its own.
    for (const Case& c : cases) {
        if (runs.size() <= static_cast<std::size_t>(c.run)) runs.resize(c.run + 1);
        runs[c.run].push_back(&c);
    }

    testsupport::ScratchDirectory scratch("floatfall-hostile");
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const fs::path data = scratch.path() / ("run" + std::to_string(r));
        fs::create_directories(data);
        const fs::path database = engine::PreferenceFile::PathIn(data.string());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        // The value column is declared without a type, so SQLite stores 2.5, an integer or a text
        // just as given, without converting it.
        std::string sql =
            "PRAGMA journal_mode=WAL; CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind "
            "INTEGER NOT NULL, value) WITHOUT ROWID; INSERT INTO preferences VALUES('UNLOCKED_Bean', 0, 1);";
        for (const Case* c : runs[r])
            sql += std::string("INSERT INTO preferences VALUES('") + c->key + "', " + c->stored + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        // Closed before the game starts, so that this connection cannot hold a lock the game would
        // meet.
        sqlite3_close(db);

        const testsupport::GameRun run =
            testsupport::RunGame("--headless --autoplay --matches 1 --seed 5", data);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto lines = e2e::MatchLines(run.output);
        ASSERT_EQ(lines.size(), 1u) << run.output;
        const nlohmann::json prefs = e2e::DumpPrefs(data);
        std::string expectedAside;
        for (const Case* c : runs[r]) {
            SCOPED_TRACE(std::string(c->key) + " stored as (" + c->stored + ")");
            c->after(prefs, lines[0].coins);
            // The expected keys are joined in the order of the case list, while QuarantinedKeys
            // sorts them. Two quarantined cases in one run must therefore be listed in key order.
            if (c->quarantined) expectedAside += (expectedAside.empty() ? "" : ",") + std::string(c->key);
        }
        EXPECT_EQ(QuarantinedKeys(database), expectedAside) << prefs.dump();
    }
}
