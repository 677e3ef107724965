#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStorageError.h"

namespace engine {

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceDatabase> database)
    : database_(std::move(database)) {
    // Known from the start, a balance still reads right while another process locks the file.
    std::vector<std::pair<std::string, PreferenceValue>> stored;
    if (Attempt([&] { stored = database_->ReadAll(); }))
        for (auto& [key, value] : stored)
            lastSeen_.emplace(std::move(key), std::move(value));
}

PreferenceStore::~PreferenceStore() {
    if (heldCount() == 0 || WriteHeld()) return;
    std::string keys = clearHeld_ ? "(delete everything)" : "";
    for (const auto& [key, value] : held_)
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    Log::Error("Preferences: {} changes could not be written to {} and are lost: {}", heldCount(),
               database_->path(), keys);
}

bool PreferenceStore::Attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const PreferenceStorageError&) {
        return false; // logged by the database
    }
}

bool PreferenceStore::WriteHeld() {
    if (clearHeld_) {
        if (!Attempt([&] { database_->EraseAll(); })) return false;
        clearHeld_ = false;
    }
    while (!held_.empty()) {
        const auto& change = *held_.begin();
        if (!Attempt([&] {
                change.second ? database_->Write(change.first, *change.second)
                              : database_->Erase(change.first);
            }))
            return false;
        held_.erase(held_.begin());
    }
    return true;
}

void PreferenceStore::Change(std::string_view key, std::optional<PreferenceValue> value) {
    const bool wasHolding = heldCount() > 0;
    lastSeen_.insert_or_assign(std::string(key), value);
    held_.insert_or_assign(std::string(key), std::move(value));
    if (WriteHeld()) {
        if (wasHolding)
            Log::Info("Preferences: the changes held in memory are written to {}", database_->path());
        return;
    }
    Log::Error("Preferences: \"{}\" is kept in memory ({} changes held); writing again at the next change or "
               "save",
               key, heldCount());
}

std::optional<PreferenceValue> PreferenceStore::Read(std::string_view key) {
    if (auto it = held_.find(key); it != held_.end()) return it->second;
    if (clearHeld_) return std::nullopt;
    std::optional<PreferenceValue> value;
    if (Attempt([&] { value = database_->Read(key); })) {
        lastSeen_.insert_or_assign(std::string(key), value);
        return value;
    }
    const auto seen = lastSeen_.find(key);
    return seen == lastSeen_.end() ? std::nullopt : seen->second;
}

void PreferenceStore::Write(std::string_view key, PreferenceValue value) {
    Change(key, std::move(value));
}

bool PreferenceStore::Contains(std::string_view key) {
    if (auto it = held_.find(key); it != held_.end()) return it->second.has_value();
    if (clearHeld_) return false;
    bool found = false;
    if (Attempt([&] { found = database_->Contains(key); })) return found;
    const auto seen = lastSeen_.find(key);
    return seen != lastSeen_.end() && seen->second.has_value();
}

void PreferenceStore::Erase(std::string_view key) {
    Change(key, std::nullopt);
}

void PreferenceStore::EraseAll() {
    held_.clear();
    lastSeen_.clear();
    clearHeld_ = true;
    if (!WriteHeld())
        Log::Error("Preferences: deleting every key is held in memory; trying again at the next change");
}

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::ReadAll() {
    std::map<std::string, PreferenceValue> merged;
    if (!clearHeld_) {
        std::vector<std::pair<std::string, PreferenceValue>> stored;
        if (Attempt([&] { stored = database_->ReadAll(); })) {
            for (auto& [key, value] : stored)
                merged.emplace(std::move(key), std::move(value));
        } else {
            for (const auto& [key, value] : lastSeen_)
                if (value) merged.emplace(key, *value);
        }
    }
    for (const auto& [key, value] : held_) {
        if (value)
            merged.insert_or_assign(key, *value);
        else
            merged.erase(key);
    }
    return {merged.begin(), merged.end()};
}

void PreferenceStore::Save() {
    if (heldCount() > 0 && !WriteHeld()) {
        Log::Error(
            "Preferences: {} changes are still held in memory; writing again at the next change or save",
            heldCount());
        return;
    }
    Attempt([&] { database_->Checkpoint(); });
}

} // namespace engine
