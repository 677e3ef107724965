#pragma once

#include "engine/prefs/PreferenceDatabase.h"

#include <memory>
#include <string>

namespace engine {

/// Where the preference database lives in a data directory, and how a broken one is dealt with.
class PreferenceFile {
public:
    static constexpr const char* FileName = "preferences.db";

    /// The path of the database in `dataDirectory`.
    static std::string PathIn(const std::string& dataDirectory);

    /// Opens the store of `dataDirectory`; never fails, so the game always starts. Each of these is
    /// logged as an error:
    /// - a file SQLite proves broken (not a database, malformed, failed check, foreign schema), a
    ///   read-only file, a symbolic link or anything but a plain file is renamed, with its log, to
    ///   "preferences.corrupt-<UTC time>.db" and a fresh one is made, holding every row that could
    ///   still be read from the old one (nothing is read through a link);
    /// - any other failure (locked by another process, no file handles left, disk full, I/O error)
    ///   leaves the file exactly as it is: this run keeps, in memory, the rows that could be read,
    ///   and the next start tries the file again;
    /// - when no usable file can be had at all the store lives in memory for this run.
    /// A 0-byte file is used as a new store, with a warning.
    static std::unique_ptr<PreferenceDatabase> OpenOrRecover(const std::string& dataDirectory);
};

} // namespace engine
