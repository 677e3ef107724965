/*
 * Drives the preference store against database files it cannot simply open, and checks whether
 * each one is left in place, moved aside under a timestamped name, or bypassed by a store held in
 * memory. The tests put a state on disk through raw bytes, file system calls or a separate SQLite
 * connection, then reopen through Preferences and read the outcome from the log, the directory and
 * the stored values. An empty databasePath() is the sign that no file backs the running store.
 * Preferences is shared static state, so a test closes it before tampering with its file, and log
 * counts add up until log.Clear().
 */
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PrefsTest.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// The fixture's fake clock stands at 2026-01-01 00:00:00 UTC.
const std::string AsideName = "preferences.corrupt-20260101T000000Z.db";

class PreferenceRecovery : public testsupport::PrefsTest {
protected:
    fs::path Aside(const std::string& name = AsideName) const { return fs::path(dataDirectory()) / name; }
    // Closes first, so that the store has no file open while its directory is emptied. It leaves
    // the store closed, and remove_all is used because some tests put a directory where a file
    // belongs.
    void ClearDirectory() {
        Preferences::Close();
        for (const auto& entry : fs::directory_iterator(dataDirectory()))
            fs::remove_all(entry.path());
    }
};

// A failed ASSERT returns only from this helper: the test is marked as failed, but the caller
// carries on with its next statement.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// `use` must finalize every statement it prepares, because sqlite3_close refuses to close a
// connection that still has some. If the open fails, `use` is not run at all.
void WithConnection(const std::string& path, const std::function<void(sqlite3*)>& use) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    use(db);
    sqlite3_close(db);
}

/// A real store of many pages whose pages [first, last) are then overwritten (page 1 is the schema,
/// page 2 the table's root); `extraRows` (SQL) go in before the damage.
void CorruptPages(const std::string& directory, const char* extraRows = nullptr, std::size_t first = 2,
                  std::size_t last = 6) {
    Preferences::Open(directory);
    for (int i = 0; i < 1000; ++i)
        Preferences::SetString("KEY" + std::to_string(i), std::string(40, 'v'));
    // Closed before the file is read and patched, since an open store could still hold rows
    // outside the main file or write over the damage.
    Preferences::Close();
    const std::string path = engine::PreferenceFile::PathIn(directory);
    if (extraRows) WithConnection(path, [&](sqlite3* db) { Exec(db, extraRows); });
    std::string bytes = ReadFile(path);
    // Eight pages is the furthest a caller here reaches: last = 9 ends the loop at byte 8 * 4096,
    // so the loop stays inside the string.
    ASSERT_GE(bytes.size(), 8 * 4096u);
    // SQLite numbers pages from 1, so page p starts at (p - 1) * 4096. The defaults 2 and 6
    // overwrite bytes 4096 to 20479, which are pages 2 to 5; 8 and 9 overwrite page 8 alone.
    for (std::size_t i = (first - 1) * 4096; i < (last - 1) * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    WriteFile(path, bytes);
}

// Has to stay the schema the store accepts as its own; a preferences table with other columns is
// treated as a broken file, as the "foreign schema" case below shows.
const char* const CreateOurTable =
    "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

/// A store written by another program, as the sqlite3 shell would: our table, in WAL mode.
void SeedStore(const std::string& path, const char* rows) {
    WithConnection(path, [&](sqlite3* db) {
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, CreateOurTable);
        Exec(db, rows);
    });
}

// Sorted because directory_iterator gives no fixed order, and callers compare the whole list or
// take its first name.
std::vector<std::string> FilesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// What a row holds in the file, read straight from it: "<kind>|<value>", or "" when missing.
std::string RowInFile(const std::string& path, const std::string& key) {
    std::string row;
    WithConnection(path, [&](sqlite3* db) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT kind || '|' || value FROM preferences WHERE key = ?1", -1, &s,
                           nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into
        // `row` first.
        if (sqlite3_step(s) == SQLITE_ROW) row = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    });
    return row;
}

/// What the quarantine table holds for `key`: "<kind>|<value>", or "" when nothing.
std::string QuarantinedInFile(const std::string& path, const std::string& key) {
    std::string row;
    WithConnection(path, [&](sqlite3* db) {
        sqlite3_stmt* s = nullptr;
        // When no quarantine table exists, prepare fails and leaves `s` null. The calls on it then
        // only return errors, and the result stays "".
        sqlite3_prepare_v2(db, "SELECT kind || '|' || value FROM preferences_quarantine WHERE key = ?1", -1,
                           &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) row = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    });
    return row;
}

/// Runs `check` in a child process that file permissions bind (root drops to "nobody", who owns
/// `directory`); true when it returned true.
bool AsUnprivileged(const std::string& directory, const std::function<bool()>& check) {
    constexpr uid_t Nobody = 65534;
    const bool root = geteuid() == 0;
    // Ownership is handed over before the fork, while the process is still root. Only the
    // directory and its direct entries change owner, not anything deeper.
    if (root) {
        if (chown(directory.c_str(), Nobody, Nobody) != 0) return false;
        for (const auto& entry : fs::directory_iterator(directory))
            if (chown(entry.path().c_str(), Nobody, Nobody) != 0) return false;
    }
    // The child works on a copy of the parent's memory, so only its exit code and its changes on
    // disk come back. That is why `check` returns a bool instead of using EXPECT, and why callers
    // close the store first: an SQLite connection must not be carried across a fork.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Exit
        // code 2 counts as false, like a failed check.
        if (root && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(2);
        // _exit skips static destructors and exit handlers, and the child never returns into the
        // test, so the fixture's teardown runs in the parent alone.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has not exited normally, so a crash inside `check` is reported as
    // false too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST_F(PreferenceRecovery, APassingFailureLeavesTheFileAsItIsAndKeepsTheRunsChangesForTheNextStart) {
    ClearDirectory();
    // The file header records WAL mode, so SQLite has to open the "-wal" path to use this file.
    // The directory made there below blocks that while the database itself stays intact.
    SeedStore(databasePath(), "INSERT INTO preferences VALUES('COIN', 0, 12345)");
    const std::string before = ReadFile(databasePath());
    // The log cannot be opened (as with no file handles left): SQLite fails, but proves nothing broken.
    fs::create_directory(databasePath() + "-wal");
    log.Clear();

    ReopenStore();

    EXPECT_EQ(log.Count("cannot be opened now", spdlog::level::err), 1);
    EXPECT_EQ(log.Count("moved aside"), 0);
    EXPECT_EQ(Preferences::databasePath(), "");
    // Exactly these two names: nothing was moved aside, and no journal of held changes exists
    // before there is a change to hold.
    EXPECT_EQ(FilesIn(dataDirectory()), (std::vector<std::string>{"preferences.db", "preferences.db-wal"}));
    EXPECT_TRUE(ReadFile(databasePath()) == before);
    Preferences::SetInt("COIN", 1); // the file still cannot be opened at exit: kept in the journal

    Preferences::Close();
    EXPECT_TRUE(ReadFile(databasePath()) == before);
    fs::remove(databasePath() + "-wal");
    ReopenStore();
    EXPECT_EQ(Preferences::databasePath(), databasePath());
    // The held change is newer than the row in the file, so 1 wins over the seeded 12345.
    EXPECT_EQ(Preferences::GetInt("COIN"), 1);
    EXPECT_FALSE(fs::exists(fs::path(dataDirectory()) / "preferences.held.json")) << "gone once written";
}

TEST_F(PreferenceRecovery, AFileLockedWhileOurTableIsMadeIsLeftToItsWriter) {
    ClearDirectory();
    // Another process made the file and holds its write lock before our table exists.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    // In WAL mode a writer does not block readers, so the store can open the file and look into
    // it; it is the making of its own table that meets the lock.
    Exec(other, "PRAGMA journal_mode=WAL");
    Exec(other, "BEGIN IMMEDIATE");
    Exec(other, "CREATE TABLE theirs(x)");
    Exec(other, "INSERT INTO theirs VALUES('their data')");
    log.Clear();

    ReopenStore();

    EXPECT_EQ(log.Count("locked by another process", spdlog::level::err), 1);
    EXPECT_EQ(log.Count("moved aside"), 0);
    EXPECT_EQ(Preferences::databasePath(), "");
    Exec(other, "COMMIT");
    sqlite3_close(other);
    // A file moved aside would take first place here, since "preferences.corrupt-" sorts before
    // "preferences.db".
    EXPECT_EQ(FilesIn(dataDirectory())[0], "preferences.db");
    ReopenStore();
    EXPECT_EQ(Preferences::databasePath(), databasePath());
    // Succeeds only if the other process's table is still in the file the store now uses, so our
    // table was added beside it.
    WithConnection(databasePath(), [](sqlite3* db) { Exec(db, "SELECT x FROM theirs"); });
}

TEST_F(PreferenceRecovery, EveryRowThatCanStillBeReadIsCopiedIntoTheFreshStore) {
    ClearDirectory();
    Preferences::Open(dataDirectory());
    // The table is ordered by key, and BIG and COIN sort before every KEY row. They lie at its
    // start, away from the damaged page, and must survive.
    Preferences::SetInt("COIN", 12345);
    // One leaf page in the middle of the table.
    CorruptPages(dataDirectory(), "INSERT INTO preferences VALUES('BIG', 0, 99999999999)", 8, 9);
    log.Clear();

    ReopenStore();

    EXPECT_EQ(log.Count("moved aside to", spdlog::level::err), 1);
    EXPECT_EQ(log.Count("could not save", spdlog::level::err), 1);
    EXPECT_EQ(Preferences::GetInt("COIN"), 12345);
    const auto entries = Preferences::Entries();
    // More than COIN alone, yet fewer than the 1001 of COIN plus 1000 KEY rows, so some rows were
    // rescued and some lost. BIG is in neither count, as its value does not fit an int.
    EXPECT_GT(entries.size(), 1u);
    EXPECT_LT(entries.size(), 1001u);
    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 12345);
    // The log was not cleared between the two opens, so a count of 1 shows the fresh store was
    // accepted on the second.
    EXPECT_EQ(log.Count("moved aside to"), 1);
    Preferences::Close();
    EXPECT_EQ(QuarantinedInFile(databasePath(), "BIG"), "0|99999999999") << "a row is copied as it was";
}

TEST_F(PreferenceRecovery, RowsItCannotReadAreLoggedByKeyAndMovedToQuarantine) {
    ClearDirectory();
    SeedStore(databasePath(), "INSERT INTO preferences VALUES('COIN', 0, 99999999999), ('ODD', 7, 'x'), "
                              "('GEMS', 0, 5)");
    log.Clear();
    ReopenStore();

    // 99999999999 is above the int maximum of 2147483647, so the default comes back. The second
    // read is there to show that the warning is not repeated.
    EXPECT_EQ(Preferences::GetInt("COIN", -1), -1);
    EXPECT_EQ(Preferences::GetInt("COIN", -1), -1);
    const auto entries = Preferences::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "GEMS");
    EXPECT_EQ(log.Count(R"("COIN")", spdlog::level::warn), 1) << "logged once per key";
    EXPECT_EQ(log.Count(R"("ODD")", spdlog::level::warn), 1);
    Preferences::SetInt("GEMS", 6);
    Preferences::Save();
    Preferences::Close();
    // Gone from the main table as well as present in the quarantine: the row is moved, not copied.
    EXPECT_EQ(RowInFile(databasePath(), "COIN"), "");
    EXPECT_EQ(QuarantinedInFile(databasePath(), "COIN"), "0|99999999999");
    EXPECT_EQ(QuarantinedInFile(databasePath(), "ODD"), "7|x");
}

TEST_F(PreferenceRecovery, AReadOnlyDataDirectoryRunsInMemoryWithTheStoredValues) {
    Preferences::SetInt("COIN", 12345);
    Preferences::Close();
    const std::string directory = dataDirectory();
    const bool ok = AsUnprivileged(directory, [&] {
        // Without write permission on the directory, files in it can still be read, but none can
        // be created, renamed or removed. A broken file could not be moved aside here either.
        fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
        Preferences::Open(directory);
        const bool right = Preferences::databasePath().empty() && Preferences::GetInt("COIN") == 12345;
        Preferences::SetInt("COIN", 1);
        Preferences::Close();
        return right;
    });
    // Write permission has to come back before the parent reopens the store, which needs to create
    // files again.
    fs::permissions(directory, fs::perms::owner_all);
    EXPECT_TRUE(ok);
    ReopenStore();
    // The child's COIN = 1 lived only in its memory and ended with it.
    EXPECT_EQ(Preferences::GetInt("COIN"), 12345);
}

TEST_F(PreferenceRecovery, AnEmptyFileIsUsedAndLogged) {
    ClearDirectory();
    WriteFile(databasePath(), "");
    log.Clear();
    ReopenStore();
    // SQLite takes a file of zero bytes for a new, empty database, so it is used where it is, with
    // a warning only.
    EXPECT_EQ(log.Count("is empty (0 bytes)", spdlog::level::warn), 1);
    EXPECT_EQ(Preferences::databasePath(), databasePath());
    Preferences::SetInt("COIN", 9);
    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 9);
}

TEST_F(PreferenceRecovery, ASymbolicLinkIsNeverOpenedAndMovesAside) {
    const fs::path outside = fs::path(dataDirectory()) / "outside";
    fs::create_directory(outside);
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"to a missing path", outside / "missing.db"},
        {"to an empty file", outside / "empty.db"},
    };
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        Preferences::Close();
        fs::remove(databasePath());
        // The fake clock gives both rounds the same aside name. Left in place, the first round's
        // link would push the second to a numbered name.
        fs::remove(Aside());
        if (name == "to an empty file") WriteFile(target, "");
        fs::create_symlink(target, databasePath());
        log.Clear();

        ReopenStore();

        EXPECT_EQ(log.Count("is a symbolic link", spdlog::level::err), 1);
        EXPECT_EQ(log.Count("moved aside to", spdlog::level::err), 1);
        // symlink_status looks at the link itself. Aside must hold the link, and the database path
        // a real file, so the rename did not follow the link.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Aside())));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(databasePath())));
        // Opening through a dangling link would have created the target; it must still be missing,
        // and the empty one still empty.
        EXPECT_EQ(fs::exists(target), name == "to an empty file");
        if (fs::exists(target)) {
            EXPECT_EQ(fs::file_size(target), 0u);
        }
        Preferences::SetInt("COIN", 3);
        EXPECT_EQ(Preferences::databasePath(), databasePath());
    }
    // No journal or log was left beside a target either.
    EXPECT_EQ(FilesIn(outside.string()), std::vector<std::string>{"empty.db"});

    // A linked log: the main file's rows are kept, the link's target is never opened.
    Preferences::SetInt("COIN", 5);
    Preferences::Close();
    WriteFile(outside / "elsewhere", "outside bytes");
    fs::create_symlink(outside / "elsewhere", databasePath() + "-wal");
    log.Clear();
    ReopenStore();
    EXPECT_EQ(log.Count("-wal is a symbolic link", spdlog::level::err), 1);
    EXPECT_EQ(Preferences::GetInt("COIN"), 5);
    EXPECT_EQ(ReadFile(outside / "elsewhere"), "outside bytes");
}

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
             // The explicit length 16 keeps the closing NUL that belongs to SQLite's magic string.
             // With 84 junk bytes that makes 100, the size of the database header, so the file
             // passes for SQLite by its first bytes only.
             WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(84, '\x7f'));
         },
         true},
        {"pages overwritten",
         [](const std::string& directory, const std::string&) { CorruptPages(directory); }, true},
        {"foreign schema",
         [](const std::string&, const std::string& path) {
             // A sound database whose preferences table has other columns: the schema alone is
             // enough to have it moved aside.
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
        // Taken after the damage and before the reopen. A directory has no bytes to read, so its
        // case skips the comparison.
        const std::string broken = fs::is_regular_file(databasePath()) ? ReadFile(databasePath()) : "";
        log.Clear();

        ReopenStore();

        EXPECT_EQ(log.Count("moved aside to", spdlog::level::err), 1);
        ASSERT_TRUE(fs::exists(Aside()));
        if (c.keepsBytes) {
            EXPECT_TRUE(ReadFile(Aside()) == broken) << "the moved file differs from the broken one";
        }
        // The fresh store is a real file: what is written now survives a restart.
        EXPECT_EQ(Preferences::databasePath(), databasePath());
        Preferences::SetInt("COIN", 42);
        ReopenStore();
        EXPECT_EQ(Preferences::GetInt("COIN"), 42);
        // Still 1 after the second reopen, so the fresh store was not itself taken for broken.
        EXPECT_EQ(log.Count("moved aside to"), 1);
    }
}

TEST_F(PreferenceRecovery, TheLogOfAMovedFileTravelsWithIt) {
    ClearDirectory();
    WriteFile(databasePath(), std::string(4096, 'x'));
    WriteFile(databasePath() + "-wal", "stale log");
    ReopenStore();
    // The log keeps the "-wal" suffix on the new name, so it still pairs with its database and
    // does not lie beside the fresh one.
    EXPECT_EQ(ReadFile(Aside().string() + "-wal"), "stale log");
}

TEST_F(PreferenceRecovery, TwoBreakdownsInOneSecondKeepBothFiles) {
    // The clock stands still, so both files want the same aside name and the second gets "-1"
    // rather than replacing the first.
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
    // One path is a file and the other lies below a file, so neither can be made into a directory,
    // whoever runs the test.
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
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still admit readers; exclusive locking mode shuts
    // them out too.
    Exec(other, "PRAGMA locking_mode=EXCLUSIVE");
    Exec(other, "BEGIN EXCLUSIVE");
    log.Clear();

    ReopenStore();

    EXPECT_EQ(log.Count("locked by another process", spdlog::level::err), 1);
    EXPECT_EQ(Preferences::databasePath(), "");
    EXPECT_FALSE(fs::exists(Aside()));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode COMMIT does not give up the file lock; closing the connection
    // does.
    sqlite3_close(other);
    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 77);
}

TEST_F(PreferenceRecovery, AReadOnlyDatabaseIsReplacedWithItsValuesKept) {
    Preferences::SetInt("COIN", 300);
    Preferences::SetString("PLAYER_NAME", "Ann");
    Preferences::Close();
    fs::remove(databasePath() + "-wal");
    fs::remove(databasePath() + "-shm");
    const std::string directory = dataDirectory();
    const std::string path = databasePath();
    const std::string aside = Aside().string();

    const bool ok = AsUnprivileged(directory, [&] {
        // Only the file is read-only. Renaming depends on the directory's permissions, so it can
        // be moved aside and replaced, unlike in the read-only directory test.
        fs::permissions(path, fs::perms::owner_read);
        Preferences::Open(directory);
        bool right = fs::exists(aside) && Preferences::databasePath() == path &&
                     Preferences::GetInt("COIN") == 300 && Preferences::GetString("PLAYER_NAME") == "Ann";
        Preferences::SetInt("COIN", 301);
        // Reopened so that 301 has to come from the replacement file, which shows that it can be
        // written.
        Preferences::Open(directory);
        right = right && Preferences::GetInt("COIN") == 301;
        Preferences::Close();
        return right;
    });
    EXPECT_TRUE(ok);
}
