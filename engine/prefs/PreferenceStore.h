#pragma once

#include "engine/prefs/PreferenceChanges.h"
#include "engine/prefs/PreferenceDatabase.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The game's view of a preference database: no call ever throws, so play goes on whatever the
/// disk does.
///
/// - Changes arrive in batches (PreferenceChanges); a batch reaches the file in one SQLite
///   transaction, whole or not at all.
/// - A batch that cannot be written (disk full, the file locked by another process for longer than
///   the busy timeout) is held in memory, read back from there, and written again, together with
///   everything held, at the next change or Save; what is stored already is never touched by the
///   failure.
/// - A store that had to start in memory although it belongs to a file (`filePath`) keeps this
///   run's changes for that file and tries to open it again at each Save and at Shutdown; the file
///   then takes them over what it holds, key by key.
/// - Before each write, Save and Shutdown the file is checked to still be the one opened; one
///   deleted or replaced under the running game is made again at its path from the whole state.
/// - Rows that cannot be read as a value move to the quarantine table and read as missing.
/// - What is still held at Shutdown goes to a journal beside the file (PreferenceJournal), which the
///   next store at that path writes before anything is read.
/// A read that fails answers the last value this run saw for the key.
class PreferenceStore {
public:
    /// `filePath`: the database file this store belongs to; empty for one that lives in memory only.
    PreferenceStore(std::unique_ptr<PreferenceDatabase> database, std::string filePath);
    /// Closes the connection and nothing more: Shutdown does the work that must not be lost.
    ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::optional<PreferenceValue> Read(std::string_view key);
    bool Contains(std::string_view key);
    std::vector<std::pair<std::string, PreferenceValue>> ReadAll();
    /// Records `changes` as the new state and writes them (with anything held) in one transaction.
    void Commit(const PreferenceChanges& changes);
    /// Moves the row of `key` to the quarantine table with `reason`; the key then reads as missing.
    void Quarantine(std::string_view key, std::string reason);
    /// Writes the held changes, then checkpoints the file.
    void Save();
    /// The last chance to write what is held: waits up to `lockWait` for another process's lock, then
    /// keeps what is still unwritten in the journal. Logs an error for anything lost.
    void Shutdown(std::chrono::milliseconds lockWait);

    /// How many changes wait to be written to the file.
    std::size_t heldCount() const { return held_.size(); }
    const PreferenceDatabase& database() const { return *database_; }
    /// Called with every batch the file has taken, as it was committed (tests and tools).
    std::function<void(const PreferenceChanges&)> onCommit;

private:
    /// Whether this store lives in memory in place of its file.
    bool standingIn() const { return database_->inMemory() && !filePath_.empty(); }
    /// Writes the held changes in one transaction; false when they stay held.
    bool WriteHeld();
    /// The file was deleted or replaced: opens it again and writes the whole state there.
    bool Rewrite();
    /// A store standing in for its file tries to open it; true once the file has this run's changes.
    bool TryFile(std::chrono::milliseconds lockWait);
    /// The held changes are in the file now: the journal of the last run has done its work.
    void Written();
    /// The file's rows with the held changes over them (what this run saw when the file cannot be read).
    std::vector<std::pair<std::string, PreferenceValue>> Merged();
    /// Moves aside the rows the last read could not use.
    void QuarantineUnreadable();
    /// Runs `action` against the file; false (already logged) when it failed.
    bool Attempt(const std::function<void()>& action);

    std::unique_ptr<PreferenceDatabase> database_;
    std::string filePath_;
    std::string journalPath_;
    // Changes not yet in the file: those the database refused, or, while standing in for the file,
    // every change of this run.
    PreferenceChanges held_;
    // A journal of the last run stands until its changes are in the file.
    bool journalStanding_ = false;
    // The last value seen for each key this run, answered when the file cannot be read.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> lastSeen_;
};

} // namespace engine
