/*
 * Routes the static Preferences calls either to the one open store or to the batch of an open
 * transaction. Three function-local statics carry the state: the current store, the batch with its
 * nesting depth, and the commit observer. Change sends a write into the batch while the depth is
 * above zero and otherwise commits it at once; Read checks the batch before the store. Store()
 * opens the database on first need, and Install is the single place where a store is put in, after
 * closing the one before it.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Shutdown.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"

#include <memory>

namespace engine {

namespace {

// Never destroyed by a static destructor: closing writes and logs, which must happen while the log
// still stands, so Close runs from engine::Shutdown instead.
PreferenceStore*& Current() {
    static PreferenceStore* store = nullptr;
    return store;
}

// Kept apart from the store so that it outlives Close: Install copies it into each new store.
std::function<void(const PreferenceChanges&)>& Observer() {
    static auto* observer = new std::function<void(const PreferenceChanges&)>();
    return *observer;
}

// The changes shared by nested transactions. A depth of 0 means that no transaction is open and
// writes go straight to the store.
struct OpenBatch {
    PreferenceChanges changes;
    int depth = 0;
};

OpenBatch& Batch() {
    static auto* batch = new OpenBatch();
    return *batch;
}

// Closing first lets the old store write or journal what it holds. The shutdown hook may run when
// the store is already closed, since Close does nothing without one.
void Install(std::unique_ptr<PreferenceDatabase> database, std::string filePath) {
    Preferences::Close();
    Shutdown::Add("preferences", [] { Preferences::Close(); });
    auto* store = new PreferenceStore(std::move(database), std::move(filePath));
    // Set after construction, so the observer does not hear of a journal the constructor has
    // already written.
    store->onCommit = Observer();
    Current() = store;
}

// Any call that gets here after Close opens the store again. A configured path takes precedence
// over the resolved directory.
PreferenceStore& Store() {
    if (!Current()) {
        const std::string& configured = Application::persistentDataPath();
        const std::string directory = configured.empty() ? DataDirectory::Resolve() : configured;
        Install(PreferenceFile::OpenOrRecover(directory), PreferenceFile::PathIn(directory));
    }
    return *Current();
}

/// The value of `key` as the game sees it: the open transaction's change, else the store's.
std::optional<PreferenceValue> Read(std::string_view key) {
    const OpenBatch& batch = Batch();
    if (batch.depth > 0) {
        // An entry without a value is a deletion inside the transaction. It must be returned as it
        // is, because falling through to the store would bring the old value back.
        if (auto it = batch.changes.values.find(key); it != batch.changes.values.end()) return it->second;
        if (batch.changes.clearFirst) return std::nullopt;
    }
    return Store().Read(key);
}

void Change(std::string_view key, std::optional<PreferenceValue> value) {
    OpenBatch& batch = Batch();
    if (batch.depth > 0) {
        batch.changes.Set(key, std::move(value));
        return;
    }
    PreferenceChanges single;
    single.Set(key, std::move(value));
    Store().Commit(single);
}

const char* KindName(const PreferenceValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) return "an integer";
    if (std::holds_alternative<float>(value)) return "a float";
    return "a string";
}

// Kinds are matched exactly, with no conversion between integer and float. After
// SetFloat("volume", 0.5f), GetInt("volume", 3) answers 3 and quarantines the row, so a later
// GetFloat finds nothing either. A read can therefore write to the database.
template <class T> T ReadAs(std::string_view key, T defaultValue, const char* wanted) {
    auto value = Read(key);
    if (!value) return defaultValue;
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
    const std::string reason = fmt::format("holds {} where {} is read", KindName(*value), wanted);
    Preferences::Quarantine(key, reason);
    return defaultValue;
}

} // namespace

// Only the transaction that finds depth 0 is the outer one and starts with an empty batch. One
// nested inside raises the depth from 1 to 2 and must leave the changes gathered so far alone.
Preferences::Transaction::Transaction() : outer_(Batch().depth == 0) {
    if (outer_) Batch().changes = {};
    ++Batch().depth;
}

// An inner transaction that ends without Commit only lowers the depth; its changes stay in the
// batch, and the outer one decides about them.
Preferences::Transaction::~Transaction() {
    if (done_) return;
    --Batch().depth;
    if (outer_ && !Batch().changes.empty()) {
        Log::Warning("Preferences: a transaction ended without commit; its {} changes are dropped",
                     Batch().changes.size());
        Batch().changes = {};
    }
}

void Preferences::Transaction::Commit() {
    if (done_) return;
    // Makes a second Commit and the destructor do nothing, so the depth is lowered exactly once
    // per transaction.
    done_ = true;
    --Batch().depth;
    if (!outer_) return;
    // The batch is emptied before the store is called, so an observer that reads preferences
    // during the commit gets the store's values. Writes made after an outer Commit go straight to
    // the store, even while the Transaction object is still alive.
    const PreferenceChanges changes = std::exchange(Batch().changes, {});
    Store().Commit(changes);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Change(key, value);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
    return ReadAs<std::int32_t>(key, defaultValue, "an integer");
}

void Preferences::SetFloat(std::string_view key, float value) {
    Change(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return ReadAs<float>(key, defaultValue, "a float");
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Change(key, std::string(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadAs<std::string>(key, std::string(defaultValue), "a string");
}

// Tells only whether a value exists, of whatever kind, so a getter for another kind can still
// answer its default.
bool Preferences::HasKey(std::string_view key) {
    const OpenBatch& batch = Batch();
    if (batch.depth > 0) {
        if (auto it = batch.changes.values.find(key); it != batch.changes.values.end())
            return it->second.has_value();
        if (batch.changes.clearFirst) return false;
    }
    return Store().Contains(key);
}

void Preferences::Quarantine(std::string_view key, std::string_view reason) {
    Log::Warning("Preferences: \"{}\" {}; the default is used and the row is moved to preferences_quarantine",
                 key, reason);
    OpenBatch& batch = Batch();
    // The transaction's own change replaces the value anyway; only a stored row needs moving.
    if (batch.depth > 0 && batch.changes.values.contains(key)) {
        batch.changes.Set(key, std::nullopt);
        return;
    }
    // Goes to the store at once, even inside a transaction, so the move stands if that transaction
    // is dropped later.
    Store().Quarantine(key, std::string(reason));
}

void Preferences::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void Preferences::DeleteAll() {
    OpenBatch& batch = Batch();
    if (batch.depth > 0) {
        // Discards the stored rows only at Commit; values set later in the same transaction
        // survive it.
        batch.changes.ClearAll();
        return;
    }
    PreferenceChanges everything;
    everything.ClearAll();
    Store().Commit(everything);
}

// Does not touch the batch: changes of an open transaction still wait for its Commit.
void Preferences::Save() {
    Store().Save();
}

// Lays the open transaction's changes over the store's entries, so the list agrees with what the
// getters answer. After DeleteAll in the transaction, the stored rows are left out altogether.
std::vector<std::pair<std::string, PreferenceValue>> Preferences::Entries() {
    auto stored = Store().ReadAll();
    const OpenBatch& batch = Batch();
    if (batch.depth == 0 || batch.changes.empty()) return stored;
    std::map<std::string, PreferenceValue> merged;
    if (!batch.changes.clearFirst)
        for (auto& [key, value] : stored)
            merged.emplace(std::move(key), std::move(value));
    for (const auto& [key, value] : batch.changes.values) {
        if (value)
            merged.insert_or_assign(key, *value);
        else
            merged.erase(key);
    }
    return {merged.begin(), merged.end()};
}

void Preferences::Open(const std::string& dataDirectory) {
    Install(PreferenceFile::OpenOrRecover(dataDirectory), PreferenceFile::PathIn(dataDirectory));
}

void Preferences::OpenInMemory() {
    // With an empty path the store does not stand in for a file, and no journal is read or
    // written.
    Install(PreferenceDatabase::OpenMemory(), std::string());
}

void Preferences::Close(std::chrono::milliseconds lockWait) {
    // Current is cleared before the shutdown work, so a second Close finds nothing to do. An open
    // transaction is not included: its batch stays and goes to whichever store is open at its
    // Commit.
    PreferenceStore* store = std::exchange(Current(), nullptr);
    if (!store) return;
    store->Shutdown(lockWait);
    delete store;
}

// Like databasePath and heldChanges, asks Current() rather than Store(), so that asking does not
// open the database.
bool Preferences::isOpen() {
    return Current() != nullptr;
}

std::string Preferences::databasePath() {
    return Current() ? Current()->database().path() : std::string();
}

std::size_t Preferences::heldChanges() {
    return Current() ? Current()->heldCount() : 0;
}

void Preferences::SetCommitObserver(std::function<void(const PreferenceChanges&)> observer) {
    // Remembered for stores opened later, and copied into the one open now.
    Observer() = std::move(observer);
    if (Current()) Current()->onCommit = Observer();
}

} // namespace engine
