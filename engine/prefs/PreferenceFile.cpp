/*
 * Opens the preference database of a data directory and falls back step by step when that fails. A
 * busy file leads straight to a memory store, while an unusable or read-only one is renamed by
 * MoveAside before a second open creates a fresh file. Pairs from a read-only file are held in
 * memory across the rename and then written to the new store. The order matters: read, close,
 * rename, reopen.
 */
#include "engine/prefs/PreferenceFile.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStorageError.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// SQLite's companion files: the write-ahead log and its index.
constexpr const char* CompanionSuffixes[] = {"-wal", "-shm"};

std::string UtcStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Current().Now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 202403.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

bool AnyFileExists(const fs::path& database) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a file in the way.
    if (fs::exists(fs::symlink_status(database, ec))) return true;
    for (const char* suffix : CompanionSuffixes)
        if (fs::exists(fs::symlink_status(database.string() + suffix, ec))) return true;
    return false;
}

/// Renames the database and its companions to a free "corrupt" name beside it, so that the
/// pair still opens together for inspection. The new name, or nothing when the rename failed.
std::optional<fs::path> MoveAside(const fs::path& database, std::string& reason) {
    const std::string stem = database.parent_path() / ("preferences.corrupt-" + UtcStamp());
    fs::path aside = stem + ".db";
    std::error_code ec;
    // A POSIX rename silently replaces its target, so a free name is needed: a second file moved
    // within the same second gets "-1", the next "-2".
    for (int n = 1; AnyFileExists(aside); ++n)
        aside = stem + "-" + std::to_string(n) + ".db";
    // The database itself may be missing when only a stray log remains; then just the companions
    // move.
    if (fs::exists(fs::symlink_status(database, ec))) {
        fs::rename(database, aside, ec);
        if (ec) {
            reason = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : CompanionSuffixes) {
        // SQLite finds a log by appending the suffix to the full database name, so the new name
        // must end in ".db-wal", not "-wal.db".
        const fs::path companion = database.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside.string() + suffix, ec);
        // A log left behind would be replayed into the fresh file.
        if (ec) fs::remove(companion, ec);
    }
    return aside;
}

std::unique_ptr<PreferenceDatabase> InMemory(const std::string& why) {
    Log::Error("Preferences: {}; preferences are kept in memory for this run", why);
    return PreferenceDatabase::OpenMemory();
}

void Import(PreferenceDatabase& into, const std::vector<std::pair<std::string, PreferenceValue>>& entries) {
    // Each Write commits on its own, so a failure partway leaves the earlier pairs in place.
    for (const auto& [key, value] : entries)
        into.Write(key, value);
}

} // namespace

std::string PreferenceFile::PathIn(const std::string& dataDirectory) {
    return (fs::path(dataDirectory) / FileName).string();
}

std::unique_ptr<PreferenceDatabase> PreferenceFile::OpenOrRecover(const std::string& dataDirectory) {
    std::error_code ec;
    fs::create_directories(dataDirectory, ec);
    // A directory that already exists is not an error, so only a real failure ends up here.
    if (ec) return InMemory("cannot create the data directory " + dataDirectory + " (" + ec.message() + ")");

    const fs::path path = PathIn(dataDirectory);
    auto opened = PreferenceDatabase::OpenFile(path);
    if (opened.problem == PreferenceDatabase::Problem::None) return std::move(opened.database);
    if (opened.problem == PreferenceDatabase::Problem::Busy)
        return InMemory(path.string() + " is locked by another process (" + opened.reason +
                        "); the file is left as it is");

    std::vector<std::pair<std::string, PreferenceValue>> saved;
    if (opened.problem == PreferenceDatabase::Problem::ReadOnly) {
        try {
            saved = opened.database->ReadAll();
        } catch (const PreferenceStorageError&) {
            saved.clear(); // already logged; the file is moved aside all the same
        }
        // Closes the connection before its files are renamed. OpenFile leaves the keep-files
        // setting on for a read-only result, so closing does not delete the log.
        opened.database.reset();
    }

    // If the first open could not even create a file, there is nothing to rename and the second
    // open decides.
    if (AnyFileExists(path)) {
        std::string reason;
        const auto aside = MoveAside(path, reason);
        if (!aside)
            return InMemory("cannot use " + path.string() + " (" + opened.reason + ") nor move it aside (" +
                            reason + ")");
        Log::Error("Preferences: {} cannot be used ({}); moved aside to {}, starting a fresh store",
                   path.string(), opened.reason, aside->string());
    }

    auto fresh = PreferenceDatabase::OpenFile(path);
    std::unique_ptr<PreferenceDatabase> store;
    if (fresh.problem == PreferenceDatabase::Problem::None)
        store = std::move(fresh.database);
    else
        store = InMemory("cannot create " + path.string() + " (" + fresh.reason + ")");
    try {
        Import(*store, saved);
    } catch (const PreferenceStorageError&) {
        // The failed Write has logged the cause. Import leaves `saved` untouched, so the copy can
        // start over and the memory store receives every pair.
        store = PreferenceDatabase::OpenMemory();
        Import(*store, saved);
    }
    if (!saved.empty()) Log::Info("Preferences: copied {} values from the read-only file", saved.size());
    return store;
}

} // namespace engine
