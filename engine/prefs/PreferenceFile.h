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

    /// Opens the store of `dataDirectory`; never fails, so the game always starts:
    /// - a file that cannot be opened, is not a database or fails its integrity check is renamed
    ///   to "preferences.corrupt-<UTC time>.db" (with its log) and a fresh one is made;
    /// - an intact but read-only file is renamed the same way and its pairs are copied into the
    ///   fresh one;
    /// - a file locked by another process is left alone;
    /// - when no usable file can be had (the directory is not writable, the file is locked) the
    ///   store lives in memory for this run.
    /// Each of these is logged as an error.
    static std::unique_ptr<PreferenceDatabase> OpenOrRecover(const std::string& dataDirectory);
};

} // namespace engine
