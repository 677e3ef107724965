#pragma once

#include "engine/prefs/PreferenceDatabase.h"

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
/// disk does. A change that cannot be written (disk full, the file locked by another process for
/// longer than the busy timeout) is held in memory, read back from there, and written again at the
/// next change or Save; what is stored already is never touched by the failure. A read that fails
/// answers the last value this run saw for the key. Held changes still unwritten when the store
/// closes are logged by key.
class PreferenceStore {
public:
    explicit PreferenceStore(std::unique_ptr<PreferenceDatabase> database);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::optional<PreferenceValue> Read(std::string_view key);
    void Write(std::string_view key, PreferenceValue value);
    bool Contains(std::string_view key);
    void Erase(std::string_view key);
    void EraseAll();
    std::vector<std::pair<std::string, PreferenceValue>> ReadAll();
    /// Writes the held changes, then checkpoints the file.
    void Save();

    /// How many changes wait to be written.
    std::size_t heldCount() const { return held_.size() + (clearHeld_ ? 1 : 0); }
    const PreferenceDatabase& database() const { return *database_; }

private:
    /// Records `value` (nothing: erased) for `key`, then writes everything held, in order.
    void Change(std::string_view key, std::optional<PreferenceValue> value);
    /// Writes the held changes; stops at the first failure, so a locked file costs one wait.
    bool WriteHeld();
    /// Runs `action` against the file; false (already logged) when it failed.
    bool Attempt(const std::function<void()>& action);

    std::unique_ptr<PreferenceDatabase> database_;
    // Changes not yet in the file; an erased key holds nothing. `clearHeld_` is an EraseAll that
    // comes before all of them.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> held_;
    bool clearHeld_ = false;
    // The last value seen for each key this run, answered when the file cannot be read.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> lastSeen_;
};

} // namespace engine
