#pragma once

#include "engine/prefs/PreferenceChanges.h"
#include "engine/prefs/PreferenceValue.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The key-value preference store: 32-bit integers, 32-bit floats and strings by string key, in
/// one SQLite database in the data directory. Every write is committed before it returns.
///
/// A key holds one kind at a time; a value read as another kind than it was written answers the
/// default and is not silently lost: the row moves to the quarantine table (kept for a person to
/// look at) and an error is logged. A float NaN is kept as NaN.
///
/// The store opens itself on first use in Application::persistentDataPath(), else in
/// DataDirectory::Resolve(); opening never fails (see PreferenceFile::OpenOrRecover). Once open, no
/// call throws: a write that cannot reach the file is logged, kept in memory and written again at
/// the next change or Save (see PreferenceStore). Close (run by engine::Shutdown before the process
/// exits) keeps what is still unwritten for the next start. Main thread only.
class Preferences {
public:
    /// Several changes that belong together (coins and the character they bought): every write
    /// through Preferences while one is alive joins it, reads see its changes, and Commit writes
    /// them all in one database transaction. Until then the store holds none of them; a
    /// transaction that ends without Commit drops them. One opened inside another joins it, and
    /// only the outer one commits.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        bool outer_;
        bool done_ = false;
    };

    /// How long closing the store waits for another process's lock before it keeps the changes
    /// it holds in the journal instead.
    static constexpr std::chrono::milliseconds ExitLockWait{2000};

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    /// Moves the row of `key` to the quarantine table with `reason` (logged), for a value the game
    /// cannot use; the key then reads as missing.
    static void Quarantine(std::string_view key, std::string_view reason);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the changes held in memory, then flushes the store to the database file (a checkpoint
    /// of the write-ahead log).
    static void Save();
    /// Every stored pair, ordered by key.
    static std::vector<std::pair<std::string, PreferenceValue>> Entries();

    /// Opens (or recovers) the database of `dataDirectory`, closing the store that was open.
    static void Open(const std::string& dataDirectory);
    /// Replaces the store with an empty one in memory (tests).
    static void OpenInMemory();
    /// Closes the store, first writing what it holds (waiting up to `lockWait` for another process's
    /// lock, then keeping the rest in the journal); the next call opens it again.
    static void Close(std::chrono::milliseconds lockWait = ExitLockWait);
    static bool isOpen();
    /// The open database file; empty when closed or in memory.
    static std::string databasePath();
    /// How many changes wait in memory for the file to take them (0 when all are written).
    static std::size_t heldChanges();
    /// Called with every batch of changes the database file takes, as committed (tests and tools).
    static void SetCommitObserver(std::function<void(const PreferenceChanges&)> observer);
};

} // namespace engine
