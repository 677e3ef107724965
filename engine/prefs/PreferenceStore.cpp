/*
 * Keeps preference changes in memory until a database has taken them, so a failed write never
 * reaches the caller as an exception. Commit records a batch in lastSeen_, merges it into held_
 * and calls WriteHeld, which applies all of held_ at once and empties it on success. Reads look in
 * the opposite direction: held_ first, then the database, then lastSeen_ when the database fails.
 * While an in-memory database stands in for the file, held_ gathers the whole run until TryFile
 * can switch over. Shutdown must come before destruction, since it is what turns leftover held_
 * changes into a journal.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceJournal.h"
#include "engine/prefs/PreferenceStorageError.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Names the changed keys for a log line, deletions included, without their values. Clearing
// everything and then setting a and b gives (delete everything), "a", "b".
std::string KeysOf(const PreferenceChanges& changes) {
    std::string keys = changes.clearFirst ? "(delete everything)" : "";
    for (const auto& [key, value] : changes.values)
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    return keys;
}

} // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceDatabase> database, std::string filePath)
    : database_(std::move(database)), filePath_(std::move(filePath)) {
    // Known from the start, a balance still reads right while another process locks the file.
    std::vector<std::pair<std::string, PreferenceValue>> stored;
    if (Attempt([&] { stored = database_->ReadAll(); }))
        for (auto& [key, value] : stored)
            lastSeen_.emplace(std::move(key), std::move(value));
    // Has to follow the read above, which is what finds the unreadable rows.
    QuarantineUnreadable();
    if (filePath_.empty()) return;
    journalPath_ = PreferenceJournal::PathFor(filePath_);
    if (auto kept = PreferenceJournal::Read(journalPath_)) {
        // Set before Commit, because Written removes the journal only while this flag is true. If
        // the write fails, the journal stays on disk and its changes stay in held_.
        journalStanding_ = true;
        Log::Info("Preferences: writing the {} changes kept in {} by the last run", kept->size(),
                  journalPath_);
        Commit(*kept);
    }
}

// Turns PreferenceStorageError, and no other exception, into false. Results come back through the
// variables the lambda captures, which keep their earlier content if the action throws before
// assigning them.
bool PreferenceStore::Attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const PreferenceStorageError&) {
        return false; // logged by the database
    }
}

void PreferenceStore::QuarantineUnreadable() {
    for (auto& [key, why] : database_->TakeUnreadable())
        Quarantine(key, why);
}

// Called only once the changes are in the file. If the process dies between that write and the
// removal, the next start simply applies the journal again.
void PreferenceStore::Written() {
    if (!journalStanding_) return;
    PreferenceJournal::Remove(journalPath_);
    journalStanding_ = false;
}

bool PreferenceStore::WriteHeld() {
    if (standingIn()) return held_.empty();
    // Also with nothing held: a Save or the exit must not leave a deleted file deleted.
    if (!database_->StillAtPath()) return Rewrite();
    // Also reached by a journal that held no changes: Commit returns early for an empty batch, so
    // the next Save removes that journal here.
    if (held_.empty()) {
        Written();
        return true;
    }
    // A refused batch leaves held_ as it was, so the next call tries the same changes again. The
    // observer runs before held_ is emptied because it is handed held_ itself.
    if (!Attempt([&] { database_->Apply(held_); })) return false;
    if (onCommit) onCommit(held_);
    held_ = {};
    Written();
    return true;
}

bool PreferenceStore::Rewrite() {
    Log::Warning(
        "Preferences: {} was deleted or replaced while the game ran; writing every value there again",
        filePath_);
    // The old connection still reads the file it opened, deleted or not; what it cannot, this run saw.
    PreferenceChanges whole;
    // Rows already in a replacement file must not mix with this run's state, so the batch deletes
    // everything before it sets the merged values. Merged has to run while the old connection is
    // still open.
    whole.clearFirst = true;
    for (auto& [key, value] : Merged())
        whole.Set(key, std::move(value));
    // Closed before the path is opened again: the log and its index there are named after the path,
    // and belong to the file this connection had.
    database_.reset();
    database_ = PreferenceFile::OpenOrRecover(std::filesystem::path(filePath_).parent_path().string());
    held_ = std::move(whole);
    // The path could not be opened as a file, so the new database lives in memory. It gets the
    // whole state to answer reads, and held_ keeps the same state for a later TryFile.
    if (standingIn()) {
        Attempt([&] { database_->Apply(held_); });
        return false;
    }
    return WriteHeld();
}

bool PreferenceStore::TryFile(std::chrono::milliseconds lockWait) {
    if (!standingIn()) return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(filePath_).parent_path(), ec);
    auto opened = PreferenceDatabase::OpenFile(filePath_);
    if (opened.problem != PreferenceDatabase::Problem::None) return false;
    std::unique_ptr<PreferenceDatabase> file = std::move(opened.database);
    file->SetLockWait(static_cast<int>(lockWait.count()));
    // Newest wins key by key: what this run changed goes over the file, the rest of the file stays.
    if (!held_.empty() && !Attempt([&] { file->Apply(held_); })) return false;
    if (onCommit && !held_.empty()) onCommit(held_);
    Log::Info("Preferences: {} can be used again; the {} changes of this run are written to it", filePath_,
              held_.size());
    held_ = {};
    database_ = std::move(file);
    lastSeen_.clear();
    std::vector<std::pair<std::string, PreferenceValue>> stored;
    if (Attempt([&] { stored = database_->ReadAll(); }))
        for (auto& [key, value] : stored)
            lastSeen_.emplace(std::move(key), std::move(value));
    QuarantineUnreadable();
    Written();
    return true;
}

void PreferenceStore::Commit(const PreferenceChanges& changes) {
    if (changes.empty()) return;
    const bool wasHolding = !held_.empty() && !standingIn();
    if (changes.clearFirst) lastSeen_.clear();
    for (const auto& [key, value] : changes.values)
        lastSeen_.insert_or_assign(key, value);
    for (const auto& row : changes.quarantine)
        lastSeen_.insert_or_assign(row.first, std::nullopt);
    // Merging first lets old and new changes go out in one transaction. If coins = 5 was refused
    // and gems = 2 arrives now, a single Apply writes both.
    held_.Merge(changes);
    if (standingIn()) {
        // Memory never refuses; the changes also stay held for the file.
        Attempt([&] { database_->Apply(changes); });
        return;
    }
    if (WriteHeld()) {
        if (wasHolding) Log::Info("Preferences: the changes held in memory are written to {}", filePath_);
        return;
    }
    Log::Error("Preferences: {} kept in memory ({} changes held); writing again at the next change or save",
               KeysOf(changes), heldCount());
}

void PreferenceStore::Quarantine(std::string_view key, std::string reason) {
    PreferenceChanges move;
    // A value this run wrote itself is not the file's to keep: it is simply dropped.
    if (!held_.values.contains(key)) move.quarantine.emplace_back(std::string(key), std::move(reason));
    // The deletion travels in the same batch as the quarantine entry, so the key reads as missing
    // even while that batch is only held.
    move.Set(key, std::nullopt);
    Commit(move);
}

// A held entry without a value is a deletion and is answered as missing, without asking the file.
// After a held delete-all followed by coins = 5, coins reads 5 and every other key is missing,
// though the file still has its old rows.
std::optional<PreferenceValue> PreferenceStore::Read(std::string_view key) {
    if (auto it = held_.values.find(key); it != held_.values.end()) return it->second;
    if (held_.clearFirst) return std::nullopt;
    std::optional<PreferenceValue> value;
    if (Attempt([&] { value = database_->Read(key); })) {
        QuarantineUnreadable();
        lastSeen_.insert_or_assign(std::string(key), value);
        return value;
    }
    const auto seen = lastSeen_.find(key);
    return seen == lastSeen_.end() ? std::nullopt : seen->second;
}

bool PreferenceStore::Contains(std::string_view key) {
    if (auto it = held_.values.find(key); it != held_.values.end()) return it->second.has_value();
    if (held_.clearFirst) return false;
    bool found = false;
    if (Attempt([&] { found = database_->Contains(key); })) return found;
    const auto seen = lastSeen_.find(key);
    return seen != lastSeen_.end() && seen->second.has_value();
}

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::ReadAll() {
    auto entries = Merged();
    QuarantineUnreadable();
    return entries;
}

// Overlays held_ on the stored rows, ordered by key: a = 1 and b = 2 in the file, with b deleted
// and c = 3 held, give a = 1 and c = 3. It leaves quarantining to ReadAll, because Rewrite calls
// it from inside WriteHeld and a Commit there would enter WriteHeld again.
std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::Merged() {
    std::map<std::string, PreferenceValue> merged;
    if (!held_.clearFirst) {
        std::vector<std::pair<std::string, PreferenceValue>> stored;
        if (Attempt([&] { stored = database_->ReadAll(); })) {
            for (auto& [key, value] : stored)
                merged.emplace(std::move(key), std::move(value));
        } else {
            for (const auto& [key, value] : lastSeen_)
                if (value) merged.emplace(key, *value);
        }
    }
    for (const auto& [key, value] : held_.values) {
        if (value)
            merged.insert_or_assign(key, *value);
        else
            merged.erase(key);
    }
    return {merged.begin(), merged.end()};
}

void PreferenceStore::Save() {
    if (standingIn()) {
        TryFile(std::chrono::milliseconds(0));
        return;
    }
    if (!WriteHeld()) {
        Log::Error(
            "Preferences: {} changes are still held in memory; writing again at the next change or save",
            heldCount());
        return;
    }
    // Runs only when nothing is held. Its failure is ignored because the changes are already
    // committed by then.
    Attempt([&] { database_->Checkpoint(); });
}

void PreferenceStore::Shutdown(std::chrono::milliseconds lockWait) {
    if (standingIn()) {
        TryFile(lockWait);
    } else {
        database_->SetLockWait(static_cast<int>(lockWait.count()));
        WriteHeld();
    }
    if (held_.empty() || filePath_.empty()) return;
    std::string reason;
    // held_ also covers a journal still standing from the last run, since the constructor merged
    // that one in.
    if (PreferenceJournal::Write(journalPath_, held_, reason)) {
        Log::Warning(
            "Preferences: {} changes could not be written to {}; they are kept in {} for the next start",
            heldCount(), filePath_, journalPath_);
        held_ = {};
        return;
    }
    Log::Error("Preferences: {} changes could not be written to {} nor kept in {} ({}) and are lost: {}",
               heldCount(), filePath_, journalPath_, reason, KeysOf(held_));
}

} // namespace engine
