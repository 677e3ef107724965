// What the store does with changes the file cannot take: at exit, after a start in memory, and
// when the file goes away under the running game.

#include "engine/prefs/PreferenceDump.h"
#include "engine/prefs/PreferenceJournal.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeldLock.h"
#include "tests/support/PrefsTest.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using engine::PreferenceChanges;
using engine::PreferenceJournal;
using engine::Preferences;
namespace fs = std::filesystem;

namespace {

using testsupport::WriteFile;

// The limit given to Close while another connection still holds the lock, so that these tests do
// not wait long for a lock that will not go away.
constexpr std::chrono::milliseconds ShortWait{50};

class PreferenceHeldChanges : public testsupport::PrefsTest {
protected:
    fs::path Journal() const { return fs::path(dataDirectory()) / PreferenceJournal::FileName; }
    // Reads the store's file and not the running store's memory, so it shows what has really been
    // written while changes are held.
    std::string Dump() const { return engine::PreferenceDump::Dump(dataDirectory()).text; }
};

// Changes a database over a connection of its own, as another program would. A failed ASSERT
// leaves only this function, and the calling test goes on.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

} // namespace

TEST_F(PreferenceHeldChanges, ALockHeldAtExitKeepsTheChangesForTheNextStart) {
    Preferences::SetInt("COIN", 12345);
    // Taken after the first write, so 12345 is in the file and only the payout is kept out.
    testsupport::HeldLock other(databasePath());
    ASSERT_TRUE(other.ok());
    {
        Preferences::Transaction payout;
        Preferences::SetInt("COIN", 12505);
        Preferences::SetInt("REWARD_COUNT", 1);
        payout.Commit();
    }
    // One for each key in the payout.
    ASSERT_EQ(Preferences::heldChanges(), 2u);
    log.Clear();

    Preferences::Close(ShortWait);

    EXPECT_TRUE(fs::exists(Journal()));
    EXPECT_EQ(log.Count("kept in", spdlog::level::warn), 1);
    EXPECT_EQ(log.Count("lost", spdlog::level::err), 0);
    other.Release();
    // Releasing the lock writes nothing by itself; the journal reaches the file at the next start.
    EXPECT_EQ(Dump(), R"({"COIN":12345})") << "the file itself is as the lock left it";

    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 12505);
    EXPECT_EQ(Preferences::GetInt("REWARD_COUNT"), 1);
    EXPECT_FALSE(fs::exists(Journal())) << "removed once its changes are in the file";
    EXPECT_EQ(Dump(), R"({"COIN":12505,"REWARD_COUNT":1})");
}

// Both a close and a start happen while the lock is held, so the journal must outlive a start that
// cannot write it. Only the first write that succeeds after the lock is gone may remove it.
TEST_F(PreferenceHeldChanges, AJournalStillLockedAtTheNextStartIsKeptUntilWritten) {
    Preferences::SetInt("COIN", 1);
    {
        testsupport::HeldLock other(databasePath());
        Preferences::SetInt("COIN", 2);
        Preferences::Close(ShortWait);
        ASSERT_TRUE(fs::exists(Journal()));
        ReopenStore(); // the lock still stands: the journal's changes are held, and read back
        EXPECT_EQ(Preferences::GetInt("COIN"), 2);
        EXPECT_TRUE(fs::exists(Journal()));
    }
    Preferences::SetInt("GEMS", 3); // the lock is gone: the held journal goes along
    EXPECT_FALSE(fs::exists(Journal()));
    EXPECT_EQ(Dump(), R"({"COIN":2,"GEMS":3})");
}

TEST_F(PreferenceHeldChanges, ACrashWhileWritingTheJournalLeavesTheOldOneOrNone) {
    Preferences::Close();
    PreferenceChanges kept;
    kept.Set("COIN", 700);
    std::string reason;
    // Planted while the store is closed, as a finished journal left by an earlier run.
    ASSERT_TRUE(PreferenceJournal::Write(Journal().string(), kept, reason)) << reason;
    // The temporary file of a later journal, cut short by a crash.
    WriteFile(Journal().string() + ".tmp", R"({"clear": false, "quarantine": [], "chan)");

    ReopenStore();
    // The complete journal is applied and the cut one is thrown away, although it would have been
    // the newer.
    EXPECT_EQ(Preferences::GetInt("COIN"), 700);
    EXPECT_FALSE(fs::exists(Journal().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(Journal()));

    // A journal that is no journal at all is kept aside for a person, and the store opens as it is.
    Preferences::Close();
    WriteFile(Journal(), "not json");
    log.Clear();
    ReopenStore();
    EXPECT_EQ(log.Count("cannot be read", spdlog::level::err), 1);
    EXPECT_TRUE(fs::exists(Journal().string() + ".unreadable"));
    // Still 700, because the start before this one had already moved the first journal's change
    // into the file.
    EXPECT_EQ(Preferences::GetInt("COIN"), 700);
}

// Writes and reads a journal directly, without a store. The values are those a text format loses
// most easily: the smallest integer, the sign of zero, NaN, a fraction with no exact binary form,
// and bytes that are not valid UTF-8.
TEST_F(PreferenceHeldChanges, TheJournalKeepsEveryValueExactly) {
    PreferenceChanges changes;
    changes.clearFirst = true;
    changes.quarantine.emplace_back("ODD", "holds a float where an integer is read");
    changes.Set("INT_MIN", std::numeric_limits<std::int32_t>::min());
    changes.Set("NEG_ZERO", -0.f);
    changes.Set("NAN", std::numeric_limits<float>::quiet_NaN());
    changes.Set("TENTH", 0.1f);
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    changes.Set("NOT_UTF8", std::string("a\xff\0b", 4));
    changes.Set(std::string("KEY\xfe", 4), std::string("x"));
    // No value stands for a deleted key. It must come back as an entry without a value, or the
    // deletion would be forgotten.
    changes.Set("ERASED", std::nullopt);
    std::string reason;
    ASSERT_TRUE(PreferenceJournal::Write(Journal().string(), changes, reason)) << reason;

    const auto read = PreferenceJournal::Read(Journal().string());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->clearFirst);
    EXPECT_EQ(read->quarantine, changes.quarantine);
    // Equal sizes, together with the lookup of each key below, mean that no key was added or lost.
    ASSERT_EQ(read->values.size(), changes.values.size());
    for (const auto& [key, value] : changes.values) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(read->values.contains(key));
        const auto& back = read->values.at(key);
        ASSERT_EQ(back.has_value(), value.has_value());
        if (!value) continue;
        if (const auto* f = std::get_if<float>(&*value)) {
            const float g = std::get<float>(*back);
            // NaN is not equal to itself and -0 equals 0, so a plain comparison would reject the
            // first and miss a lost sign on the second.
            EXPECT_TRUE(std::isnan(*f) ? std::isnan(g) : g == *f && std::signbit(g) == std::signbit(*f));
        } else {
            EXPECT_EQ(*back, *value);
        }
    }
}

TEST_F(PreferenceHeldChanges, AStoreThatStartedInMemoryTakesTheFileAgainAtSave) {
    Preferences::SetInt("COIN", 12345);
    Preferences::SetInt("GEMS", 1);
    Preferences::Close();
    // The log cannot be opened (as with no file handles left): the run starts in memory.
    fs::create_directory(databasePath() + "-wal");
    ReopenStore();
    // An empty path shows that the store is running in memory.
    ASSERT_EQ(Preferences::databasePath(), "");
    Preferences::SetInt("COIN", 12495);
    Preferences::SetInt("UNLOCKED_Rumble", 1);
    EXPECT_EQ(Preferences::heldChanges(), 2u);

    // The file comes back, and another process changes a key this run never touched.
    fs::remove(databasePath() + "-wal");
    Exec(databasePath(), "UPDATE preferences SET value = 2 WHERE key = 'GEMS'");
    log.Clear();
    Preferences::Save();

    EXPECT_EQ(Preferences::databasePath(), databasePath());
    EXPECT_EQ(Preferences::heldChanges(), 0u);
    EXPECT_EQ(log.Count("can be used again", spdlog::level::info), 1);
    EXPECT_EQ(Dump(), R"({"COIN":12495,"GEMS":2,"UNLOCKED_Rumble":1})") << "newest wins, key by key";
    // The running store answers with the other process's value too, so it has taken over the
    // file's state and not merely written its own two keys to it.
    EXPECT_EQ(Preferences::GetInt("GEMS"), 2);
}

// Three ways to lose the file while the store is open: deleted and then written to, replaced by
// another file, and deleted with only the close to follow. In each the complete state must return,
// including PLAYER_NAME, which is not set again.
TEST_F(PreferenceHeldChanges, AStoreDeletedOrReplacedUnderTheGameIsWrittenAgain) {
    Preferences::SetInt("COIN", 100);
    Preferences::SetString("PLAYER_NAME", "Zoe");
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(databasePath() + suffix);
    log.Clear();

    Preferences::SetInt("COIN", 150);

    EXPECT_EQ(log.Count("deleted or replaced", spdlog::level::warn), 1);
    EXPECT_EQ(Dump(), R"({"COIN":150,"PLAYER_NAME":"Zoe"})");

    // Replaced by another store (an old copy put back): the game's state wins whole.
    Preferences::Close();
    // Copied after the close, so the main file is complete without its log.
    const std::string old = dataDirectory() + "/old.db";
    fs::copy_file(databasePath(), old);
    Exec(old, "INSERT INTO preferences VALUES('STALE', 0, 1)");
    ReopenStore();
    ASSERT_EQ(Preferences::GetInt("COIN"), 150);
    // A file still exists at the path afterwards, so checking for existence alone would not notice
    // the swap.
    fs::rename(old, databasePath());
    Preferences::SetInt("COIN", 175);
    EXPECT_EQ(log.Count("deleted or replaced", spdlog::level::warn), 2);
    // STALE is gone: the other store's rows are not merged in, unlike the key by key result after
    // a start in memory.
    EXPECT_EQ(Dump(), R"({"COIN":175,"PLAYER_NAME":"Zoe"})");

    // Deleted with nothing written after it: the exit still notices.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(databasePath() + suffix);
    Preferences::Close();
    EXPECT_EQ(Dump(), R"({"COIN":175,"PLAYER_NAME":"Zoe"})");
}
