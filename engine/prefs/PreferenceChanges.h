#pragma once

#include "engine/prefs/PreferenceValue.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Changes that reach a preference database together, in one SQLite transaction: first every key
/// deleted (`clearFirst`), then the rows named in `quarantine` moved aside, then `values` (a key
/// that holds nothing is deleted).
struct PreferenceChanges {
    bool clearFirst = false;
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> values;
    /// Rows to move to the quarantine table, with why: (key, reason).
    std::vector<std::pair<std::string, std::string>> quarantine;

    bool empty() const { return !clearFirst && values.empty() && quarantine.empty(); }
    std::size_t size() const { return values.size() + quarantine.size() + (clearFirst ? 1 : 0); }
    void Set(std::string_view key, std::optional<PreferenceValue> value) {
        values.insert_or_assign(std::string(key), std::move(value));
    }
    void ClearAll() {
        clearFirst = true;
        values.clear();
        quarantine.clear();
    }
    /// Adds `later` after these changes: its keys win, its clear drops what came before.
    void Merge(const PreferenceChanges& later) {
        if (later.clearFirst) ClearAll();
        quarantine.insert(quarantine.end(), later.quarantine.begin(), later.quarantine.end());
        for (const auto& [key, value] : later.values)
            values.insert_or_assign(key, value);
    }
};

} // namespace engine
