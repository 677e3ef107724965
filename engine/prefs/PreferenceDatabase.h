#pragma once

#include "engine/prefs/PreferenceChanges.h"
#include "engine/prefs/PreferenceValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One SQLite connection to a preference database, with its statements prepared once. A write is
/// its own transaction, committed before the call returns, unless it is part of Apply (WAL,
/// synchronous=NORMAL: a killed process loses nothing that was committed; Checkpoint makes it safe
/// against power loss). Never carry one across fork(): the child opens its own.
///
/// Rows this code cannot use are moved, never deleted, to the table `preferences_quarantine`
/// (made on first use, so a file no row was moved from is exactly what older builds wrote).
class PreferenceDatabase {
public:
    /// Why a file could not be used as it is.
    enum class Problem {
        None,
        Busy,        // another process holds a lock: leave the file alone
        ReadOnly,    // intact but not writable: `database` is open for reading so its rows can be saved
        Unavailable, // a passing failure (no file handles, disk full, I/O error): leave the file alone
        Corrupt,     // SQLite proves it broken: not a database, malformed, failed check, foreign schema
    };
    enum class Access { ReadWrite, ReadOnly };
    struct OpenResult {
        std::unique_ptr<PreferenceDatabase> database; // set for None and ReadOnly
        Problem problem = Problem::None;
        std::string reason;
    };

    /// A row as SQLite holds it, whatever its kind or range: what recovery copies from file to file.
    struct RawRow {
        std::string key;
        std::int64_t kind = 0;
        std::variant<std::monostate, std::int64_t, double, std::string> value;
        bool blob = false; // the string holds the bytes of a blob
    };
    /// What could still be read from a damaged file.
    struct Salvage {
        std::vector<RawRow> rows;
        /// Empty when every row was read; otherwise which keys were lost and why.
        std::string lost;
    };

    /// Opens the database at `path` (never through a symbolic link) and runs a quick integrity
    /// check. ReadWrite creates the file and its table when missing; ReadOnly changes nothing.
    static OpenResult OpenFile(const std::string& path, Access access = Access::ReadWrite);
    /// A store that lives only as long as the connection.
    static std::unique_ptr<PreferenceDatabase> OpenMemory();

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Each of these throws PreferenceStorageError (after logging) when SQLite fails. A row this code
    // cannot read as a value (an integer outside 32 bits, an unknown kind) is logged with its key,
    // reads as missing and stays in the file.
    std::optional<PreferenceValue> Read(std::string_view key);
    void Write(std::string_view key, const PreferenceValue& value);
    bool Contains(std::string_view key);
    void Erase(std::string_view key);
    void EraseAll();
    /// Every pair, ordered by key (byte order).
    std::vector<std::pair<std::string, PreferenceValue>> ReadAll();
    /// Writes `changes` as one transaction: every one of them reaches the file, or none does.
    void Apply(const PreferenceChanges& changes);
    /// Copies the row of `key` (if any) to the quarantine table with `reason`, then deletes it.
    void Quarantine(std::string_view key, std::string_view reason);
    /// Rows read since the last call that could not be used as a value: (key, why). Each key is
    /// reported once per connection.
    std::vector<std::pair<std::string, std::string>> TakeUnreadable();
    /// Whether the file at path() is still the one this connection opened (same device and inode):
    /// false once it was deleted or replaced under us. Always true in memory.
    bool StillAtPath() const;
    /// How long a write waits for another process's lock before it fails.
    void SetLockWait(int milliseconds);

    /// Copies the write-ahead log into the database file and syncs it. Another process reading
    /// at the same time only delays it (a warning), since every write is already committed.
    void Checkpoint();

    /// Every row of the file at `path` that can still be read, without checking or changing the
    /// file: the table is read in key order from both ends, so that one damaged page loses only the
    /// rows it holds. `mainFileOnly` leaves the log and its index unopened. Never throws.
    static Salvage SalvageFile(const std::string& path, bool mainFileOnly = false);
    /// Stores `row` exactly as it was read.
    void WriteRaw(const RawRow& row);

    /// "ok" when the whole file is intact, otherwise SQLite's findings (slow: for tests and tools).
    std::string IntegrityCheck();
    bool inMemory() const { return path_.empty(); }
    /// The file's path; empty for a store in memory.
    const std::string& path() const { return path_; }

private:
    enum Statement {
        Select,
        Upsert,
        Exists,
        Delete,
        DeleteEverything,
        SelectAll,
        Begin,
        Commit,
        Rollback,
        StatementCount
    };

    PreferenceDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    /// SQLite's result code, with `reason` set on failure.
    int CreateTable(std::string& reason);
    int PrepareStatements(std::string& reason);
    std::optional<PreferenceValue> RowValue(sqlite3_stmt* statement, int keyColumn, std::string_view key);
    [[noreturn]] void Fail(std::string_view action, std::string_view key) const;
    void Step(Statement statement, std::string_view action);
    /// Records the device and inode of path() as this connection's file.
    void RememberIdentity();

    sqlite3* db_;
    std::string path_;
    std::array<sqlite3_stmt*, StatementCount> statements_{};
    /// Keys whose unreadable row was logged already: a row read every frame is reported once.
    std::set<std::string, std::less<>> reportedRows_;
    std::vector<std::pair<std::string, std::string>> unreadable_;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

} // namespace engine
