#pragma once

#include "engine/prefs/PreferenceChanges.h"

#include <optional>
#include <string>

namespace engine {

/// Changes the database could not take when the game closed, kept in a file beside it until the
/// next start writes them. The file is replaced whole (a temporary file, synced, then renamed over
/// it), so a crash while writing leaves the previous journal or none, never half of one.
class PreferenceJournal {
public:
    static constexpr const char* FileName = "preferences.held.json";

    /// The journal that belongs to the database at `databasePath`.
    static std::string PathFor(const std::string& databasePath);
    /// Replaces the journal at `path` with `changes`; false, with `reason`, when it could not.
    static bool Write(const std::string& path, const PreferenceChanges& changes, std::string& reason);
    /// The changes of the journal at `path`: nothing when there is none. A journal that cannot be read
    /// is renamed to "<path>.unreadable" (kept for a person to look at) and logged as an error.
    static std::optional<PreferenceChanges> Read(const std::string& path);
    /// Removes the journal once its changes are in the database (logged when it cannot).
    static void Remove(const std::string& path);
};

} // namespace engine
