#pragma once

#include "engine/prefs/PreferenceValue.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One SQLite connection to a preference database, with its statements prepared once. Every
/// write is its own transaction, committed before the call returns (WAL, synchronous=NORMAL: a
/// killed process loses nothing that was committed; Checkpoint makes it safe against power loss).
/// Never carry one across fork(): the child opens its own.
class PreferenceDatabase {
public:
    /// Why a file could not be used as it is.
    enum class Problem {
        None,
        Busy,     // another process holds a lock: leave the file alone
        ReadOnly, // intact but not writable: `database` is open for reading so its pairs can be saved
        Unusable, // cannot be opened, is not a database, fails its check or has a foreign schema
    };
    struct OpenResult {
        std::unique_ptr<PreferenceDatabase> database; // set for None and ReadOnly
        Problem problem = Problem::None;
        std::string reason;
    };

    /// Opens or creates the database at `path` and runs a quick integrity check.
    static OpenResult OpenFile(const std::string& path);
    /// A store that lives only as long as the connection.
    static std::unique_ptr<PreferenceDatabase> OpenMemory();

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Each of these throws PreferenceStorageError (after logging) when SQLite fails.
    std::optional<PreferenceValue> Read(std::string_view key);
    void Write(std::string_view key, const PreferenceValue& value);
    bool Contains(std::string_view key);
    void Erase(std::string_view key);
    void EraseAll();
    /// Every pair, ordered by key (byte order).
    std::vector<std::pair<std::string, PreferenceValue>> ReadAll();
    /// Copies the write-ahead log into the database file and syncs it. Another process reading
    /// at the same time only delays it (a warning), since every write is already committed.
    void Checkpoint();

    /// "ok" when the whole file is intact, otherwise SQLite's findings (slow: for tests and tools).
    std::string IntegrityCheck();
    bool inMemory() const { return path_.empty(); }
    /// The file's path; empty for a store in memory.
    const std::string& path() const { return path_; }

private:
    enum Statement { Select, Upsert, Exists, Delete, DeleteEverything, SelectAll, StatementCount };

    PreferenceDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    bool CreateTable(std::string& reason);
    /// False (with `reason`) when the file's table is not ours.
    bool PrepareStatements(std::string& reason);
    [[noreturn]] void Fail(std::string_view action, std::string_view key) const;

    sqlite3* db_;
    std::string path_;
    std::array<sqlite3_stmt*, StatementCount> statements_{};
};

} // namespace engine
