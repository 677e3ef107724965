/*
 * Damages or blocks the preferences database on disk, reopens the store, then checks the log, the
 * files left behind and the values that can still be read. A broken file is expected to move aside
 * under a name built from the clock time, with a fresh database in its place, while a locked file
 * stays where it is. The helpers change raw bytes or use a separate SQLite connection, so the
 * damage itself goes round the store. The store has to be closed before that, or it would still
 * hold the file being changed.
 */
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/PrefsTest.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

// The fixture's fake clock stands at 2026-01-01 00:00:00 UTC.
const std::string AsideName = "preferences.corrupt-20260101T000000Z.db";

class PreferenceRecovery : public testsupport::PrefsTest {
protected:
    fs::path Aside(const std::string& name = AsideName) const { return fs::path(dataDirectory()) / name; }
    void ClearDirectory() {
        // Closing comes first so that the store does not hold the files being deleted. Emptying
        // the directory also removes the file moved aside by the previous case, which would
        // otherwise satisfy the next case's existence check.
        Preferences::Close();
        for (const auto& entry : fs::directory_iterator(dataDirectory()))
            fs::remove_all(entry.path());
    }
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of its statement, so the bytes are out of its buffer
// before the next step opens the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A failed ASSERT returns from this helper but not from its caller: the test is marked as failed
// and runs on.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

void WithConnection(const std::string& path, const std::function<void(sqlite3*)>& use) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    use(db);
    sqlite3_close(db);
}

/// A real store of many pages whose table pages are then overwritten in the middle of the file.
void CorruptPages(const std::string& directory) {
    Preferences::Open(directory);
    // A thousand values of 40 bytes make 40,000 bytes before keys and overhead, more than the
    // 32,768 the size check below demands.
    for (int i = 0; i < 1000; ++i)
        Preferences::SetString("KEY" + std::to_string(i), std::string(40, 'v'));
    Preferences::Close();
    const std::string path = engine::PreferenceFile::PathIn(directory);
    std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 8 * 4096u);
    // Overwrites bytes 8192 to 24575. The first 8192 bytes, with the SQLite header, stay intact,
    // so the file still begins like a sound database.
    for (std::size_t i = 2 * 4096; i < 6 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    WriteFile(path, bytes);
}

} // namespace

TEST_F(PreferenceRecovery, ABrokenDatabaseIsMovedAsideAndAFreshOneIsUsed) {
    struct Case {
        const char* name;
        std::function<void(const std::string& directory, const std::string& path)> breakIt;
        bool keepsBytes; // the moved file is the broken file byte for byte
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string&, const std::string& path) {
             WriteFile(path, std::string(4096, 'x'));
             WriteFile(path + "-wal", "stale log of the broken file");
         },
         true},
        {"header then junk",
         [](const std::string&, const std::string& path) {
             // The explicit length 16 keeps the zero byte that ends the SQLite signature. With 84
             // junk bytes the file is 100 long, exactly one database header.
             WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(84, '\x7f'));
         },
         true},
        {"pages overwritten",
         [](const std::string& directory, const std::string&) { CorruptPages(directory); }, true},
        {"foreign schema",
         [](const std::string&, const std::string& path) {
             // This file is valid SQLite and has a table of the expected name, so the columns
             // alone have to give it away.
             WithConnection(path,
                            [](sqlite3* db) { Exec(db, "CREATE TABLE preferences(name TEXT, data BLOB)"); });
         },
         true},
        {"a directory in its place",
         [](const std::string&, const std::string& path) { fs::create_directory(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDirectory();
        c.breakIt(dataDirectory(), databasePath());
        // Taken before the store reopens, since the path holds a fresh database afterwards. The
        // directory case has no bytes to compare.
        const std::string broken = fs::is_regular_file(databasePath()) ? ReadFile(databasePath()) : "";
        // Breaking the file may itself open the store, so the log is emptied here to count the
        // messages of the reopening alone.
        log.Clear();

        ReopenStore();

        EXPECT_EQ(log.Count("moved aside to", spdlog::level::err), 1);
        ASSERT_TRUE(fs::exists(Aside()));
        if (c.keepsBytes) {
            // Comparing inside EXPECT_TRUE makes a mismatch print this message instead of two
            // binary files.
            EXPECT_TRUE(ReadFile(Aside()) == broken) << "the moved file differs from the broken one";
        }
        // The fresh store is a real file: what is written now survives a restart.
        EXPECT_EQ(Preferences::databasePath(), databasePath());
        EXPECT_FALSE(Preferences::HasKey("KEY1"));
        Preferences::SetInt("COIN", 42);
        ReopenStore();
        EXPECT_EQ(Preferences::GetInt("COIN"), 42);
        // Still one message after the second reopening: the fresh file was accepted and not moved
        // aside in its turn.
        EXPECT_EQ(log.Count("moved aside to"), 1);
    }
}

TEST_F(PreferenceRecovery, TheLogOfAMovedFileTravelsWithIt) {
    ClearDirectory();
    WriteFile(databasePath(), std::string(4096, 'x'));
    WriteFile(databasePath() + "-wal", "stale log");
    ReopenStore();
    // SQLite finds a write-ahead log by adding "-wal" to the database name, so the log must take
    // the new name too. Left behind, it would sit beside the fresh database.
    EXPECT_EQ(ReadFile(Aside().string() + "-wal"), "stale log");
}

// The fake clock gives both breakdowns the same timestamp, so the second file needs the suffix
// "-1" to avoid overwriting the first.
TEST_F(PreferenceRecovery, TwoBreakdownsInOneSecondKeepBothFiles) {
    for (const char* bytes : {"first broken file", "second broken file"}) {
        Preferences::Close();
        fs::remove(databasePath());
        WriteFile(databasePath(), std::string(bytes) + std::string(4096, '#'));
        ReopenStore();
    }
    EXPECT_EQ(ReadFile(Aside()).substr(0, 17), "first broken file");
    EXPECT_EQ(ReadFile(Aside("preferences.corrupt-20260101T000000Z-1.db")).substr(0, 18),
              "second broken file");
}

TEST_F(PreferenceRecovery, AnUnwritableDataDirectoryKeepsTheStoreInMemory) {
    // A plain file where the directory should be (permission bits do not stop root).
    const fs::path blocked = fs::path(dataDirectory()) / "blocked";
    WriteFile(blocked, "not a directory");
    // The first path is the plain file itself, the second would need a directory created beneath
    // it.
    for (const fs::path& directory : {blocked, blocked / "below"}) {
        SCOPED_TRACE(directory.string());
        log.Clear();
        Preferences::Open(directory.string());
        EXPECT_EQ(log.Count("kept in memory", spdlog::level::err), 1);
        EXPECT_TRUE(Preferences::isOpen());
        EXPECT_EQ(Preferences::databasePath(), "");
        Preferences::SetInt("COIN", 5);
        EXPECT_EQ(Preferences::GetInt("COIN"), 5);
        EXPECT_NO_THROW(Preferences::Save());
    }
    EXPECT_EQ(ReadFile(blocked), "not a directory");
}

TEST_F(PreferenceRecovery, ADatabaseLockedByAnotherProcessIsLeftAlone) {
    Preferences::SetInt("COIN", 77);
    Preferences::Close();
    // A second connection in this process stands in for the other process; SQLite's locks keep the
    // two apart just the same.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    Exec(other, "PRAGMA locking_mode=EXCLUSIVE");
    Exec(other, "BEGIN EXCLUSIVE");
    log.Clear();

    ReopenStore();

    EXPECT_EQ(log.Count("locked by another process", spdlog::level::err), 1);
    EXPECT_EQ(Preferences::databasePath(), "");
    // A locked database is not a broken one, so nothing may be moved aside.
    EXPECT_FALSE(fs::exists(Aside()));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the COMMIT alone does not give up the file lock; closing the
    // connection does.
    sqlite3_close(other);
    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 77);
}

TEST_F(PreferenceRecovery, AReadOnlyDatabaseIsReplacedWithItsValuesKept) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    Preferences::SetInt("COIN", 300);
    Preferences::SetString("PLAYER_NAME", "Ann");
    Preferences::Close();
    fs::remove(databasePath() + "-wal");
    fs::remove(databasePath() + "-shm");
    // Replaces the whole permission set, so the file loses its write bit. The directory stays
    // writable, which leaves room to move files and create new ones.
    fs::permissions(databasePath(), fs::perms::owner_read);

    ReopenStore();

    EXPECT_TRUE(fs::exists(Aside()));
    EXPECT_EQ(Preferences::databasePath(), databasePath());
    EXPECT_EQ(Preferences::GetInt("COIN"), 300);
    EXPECT_EQ(Preferences::GetString("PLAYER_NAME"), "Ann");
    // Writing and reopening once more shows that the replacement accepts changes, not just that
    // the old values were copied.
    Preferences::SetInt("COIN", 301);
    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 301);
}
