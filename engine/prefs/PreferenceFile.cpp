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

/// Copies `rows` into `into`, or into a store in memory when `into` cannot take them.
std::unique_ptr<PreferenceDatabase> WithRows(std::unique_ptr<PreferenceDatabase> into,
                                             const std::vector<PreferenceDatabase::RawRow>& rows) {
    try {
        for (const auto& row : rows)
            into->WriteRaw(row);
    } catch (const PreferenceStorageError&) {
        into = InMemory("cannot copy the saved values into " + into->path());
        for (const auto& row : rows)
            into->WriteRaw(row);
    }
    return into;
}

/// Why SQLite must not open `path` at all, or nothing: through a symbolic link it would read and
/// write the target, and anything but a plain file is no database.
std::optional<std::string> NotAPlainFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status)) return path.string() + " is a symbolic link";
    if (fs::exists(status) && !fs::is_regular_file(status)) return path.string() + " is not a file";
    return std::nullopt;
}

/// The log and its index are opened by name too; anything else there is a passing problem of SQLite's.
std::optional<std::string> NotPlainFiles(const fs::path& database) {
    if (auto why = NotAPlainFile(database)) return why;
    std::error_code ec;
    for (const char* suffix : CompanionSuffixes)
        if (fs::is_symlink(fs::symlink_status(database.string() + suffix, ec)))
            return database.string() + suffix + " is a symbolic link";
    return std::nullopt;
}

} // namespace

std::string PreferenceFile::PathIn(const std::string& dataDirectory) {
    return (fs::path(dataDirectory) / FileName).string();
}

std::unique_ptr<PreferenceDatabase> PreferenceFile::OpenOrRecover(const std::string& dataDirectory) {
    using Problem = PreferenceDatabase::Problem;
    std::error_code ec;
    fs::create_directories(dataDirectory, ec);
    if (ec) return InMemory("cannot create the data directory " + dataDirectory + " (" + ec.message() + ")");

    const fs::path path = PathIn(dataDirectory);
    PreferenceDatabase::OpenResult opened;
    if (auto why = NotPlainFiles(path)) {
        opened.problem = Problem::Corrupt;
        opened.reason = *why;
    } else {
        if (fs::exists(path, ec) && fs::file_size(path, ec) == 0 && !ec)
            Log::Warning("Preferences: {} is empty (0 bytes): starting with no preferences", path.string());
        opened = PreferenceDatabase::OpenFile(path);
    }
    if (opened.problem == Problem::None) return std::move(opened.database);

    // A passing failure or another process's lock: the file stays exactly as it is, and the values
    // that can be read keep this run going in memory; the next start tries the file again.
    if (opened.problem == Problem::Busy || opened.problem == Problem::Unavailable) {
        const auto salvage = PreferenceDatabase::SalvageFile(path);
        const std::string what =
            opened.problem == Problem::Busy ? " is locked by another process (" : " cannot be opened now (";
        return WithRows(InMemory(path.string() + what + opened.reason + "); the file is left as it is, " +
                                 std::to_string(salvage.rows.size()) + " values were read from it"),
                        salvage.rows);
    }

    // Read-only or proven broken: what can still be read is saved, then the file moves aside. Nothing
    // is read through a link.
    const bool link = fs::is_symlink(fs::symlink_status(path, ec));
    bool linkedCompanion = false;
    for (const char* suffix : CompanionSuffixes)
        linkedCompanion = linkedCompanion || fs::is_symlink(fs::symlink_status(path.string() + suffix, ec));
    opened.database.reset();
    PreferenceDatabase::Salvage salvage;
    if (!link && fs::is_regular_file(path, ec))
        salvage = PreferenceDatabase::SalvageFile(path, linkedCompanion);
    if (AnyFileExists(path)) {
        std::string reason;
        const auto aside = MoveAside(path, reason);
        if (!aside)
            return WithRows(InMemory("cannot use " + path.string() + " (" + opened.reason +
                                     ") nor move it aside (" + reason + ")"),
                            salvage.rows);
        Log::Error("Preferences: {} cannot be used ({}); moved aside to {}, starting a fresh store",
                   path.string(), opened.reason, aside->string());
    }
    if (!salvage.rows.empty())
        Log::Info("Preferences: copied {} values from the file moved aside", salvage.rows.size());
    if (!link && !salvage.lost.empty())
        Log::Error("Preferences: could not save {} of the file moved aside", salvage.lost);

    auto fresh = PreferenceDatabase::OpenFile(path);
    if (fresh.problem != Problem::None)
        return WithRows(InMemory("cannot create " + path.string() + " (" + fresh.reason + ")"), salvage.rows);
    return WithRows(std::move(fresh.database), salvage.rows);
}

} // namespace engine
