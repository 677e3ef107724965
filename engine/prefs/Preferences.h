#pragma once

#include "engine/prefs/PreferenceValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The key-value preference store: 32-bit integers, 32-bit floats and strings by string key, in
/// one SQLite database in the data directory. Every write is committed before it returns.
///
/// A key holds one kind at a time; a value read as another kind than it was written answers the
/// default (an int key read as a float or string gives the default, and so on). A float NaN is
/// kept as NaN.
///
/// The store opens itself on first use in Application::persistentDataPath(), else in
/// DataDirectory::Resolve(); opening never fails (see PreferenceFile::OpenOrRecover). Once open, no
/// call throws: a write that cannot reach the file is logged, kept in memory and written again at
/// the next change or Save (see PreferenceStore). Main thread only.
class Preferences {
public:
    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the changes held in memory, then flushes the store to the database file (a checkpoint
    /// of the write-ahead log).
    static void Save();
    /// Every stored pair, ordered by key.
    static std::vector<std::pair<std::string, PreferenceValue>> Entries();

    /// Opens (or recovers) the database of `dataDirectory`, closing the store that was open.
    static void Open(const std::string& dataDirectory);
    /// Replaces the store with an empty one in memory (tests).
    static void OpenInMemory();
    /// Closes the store; the next call opens it again.
    static void Close();
    static bool isOpen();
    /// The open database file; empty when closed or in memory.
    static std::string databasePath();
    /// How many changes wait in memory for the file to take them (0 when all are written).
    static std::size_t heldChanges();
};

} // namespace engine
