// Stored values the game cannot use are moved aside, never silently overwritten.

#include "engine/prefs/PreferenceDump.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/PrefsTest.h"

#include <sqlite3.h>

#include <string>

using engine::Preferences;

namespace {

class PreferenceQuarantine : public testsupport::PrefsTest {};

/// The rows of `sql`'s one text column, joined by "; ".
std::string Query(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            text += (text.empty() ? "" : "; ") +
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return text;
}

void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

} // namespace

TEST_F(PreferenceQuarantine, AnIntegerKeyHoldingAnythingElseReadsAsTheDefaultAndIsKeptAside) {
    struct Case {
        const char* row;         // kind, value as SQL
        const char* quarantined; // kind|quote(value) in the quarantine table, or "" when the row is fine
        int reads;
    };
    const Case cases[] = {
        {"1, 2.5", "1|2.5", -1},               // a float
        {"2, 'abc'", "2|'abc'", -1},           // a string
        {"0, 2147483648", "0|2147483648", -1}, // 2^31
        {"0, NULL", "0|NULL", -1},
        {"0, 'twelve'", "0|'twelve'", -1}, // an integer row with a text value
        {"9, 5", "9|5", -1},               // a kind this build does not know
        {"0, -2147483648", "", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Preferences::Close();
        Exec(databasePath(), "DELETE FROM preferences; DROP TABLE IF EXISTS preferences_quarantine; "
                             "INSERT INTO preferences VALUES('COIN', " +
                                 std::string(c.row) + ")");
        log.Clear();
        ReopenStore();
        EXPECT_EQ(Preferences::GetInt("COIN", -1), c.reads);
        EXPECT_EQ(Preferences::GetInt("COIN", -1), c.reads);
        const bool kept = *c.quarantined != '\0';
        EXPECT_EQ(log.Count("\"COIN\"", spdlog::level::warn), kept ? 1 : 0) << "logged once";
        EXPECT_EQ(Preferences::HasKey("COIN"), !kept);
        Preferences::SetInt("COIN", 150); // the first payout
        Preferences::Close();
        EXPECT_EQ(Query(databasePath(), "SELECT kind || '|' || quote(value) FROM preferences_quarantine"),
                  c.quarantined);
        EXPECT_EQ(Query(databasePath(), "SELECT value FROM preferences WHERE key = 'COIN'"), "150");
        ReopenStore();
    }
}

TEST_F(PreferenceQuarantine, TheFileKeepsTheTableOlderBuildsRead) {
    Preferences::SetString("COIN", "not a number");
    EXPECT_EQ(Preferences::GetInt("COIN"), 0);
    Preferences::SetInt("LEVEL", 3);
    Preferences::Close();
    // The preferences table is exactly as it always was; the quarantine is a table beside it.
    EXPECT_EQ(Query(databasePath(), "SELECT sql FROM sqlite_schema WHERE name = 'preferences'"),
              "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
              "ROWID");
    EXPECT_EQ(Query(databasePath(), "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"),
              "preferences; preferences_quarantine");
    EXPECT_EQ(Query(databasePath(), "SELECT reason FROM preferences_quarantine"),
              "holds a string where an integer is read");
    EXPECT_EQ(engine::PreferenceDump::Dump(dataDirectory()).text, R"({"LEVEL":3})");
}
