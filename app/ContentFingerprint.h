#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace floatfall {

/// What the content folder holds, file by file, as a replay needs to know that it still plays the
/// same match: a 64-bit FNV-1a of every file's bytes, by its path inside the folder.
struct ContentFingerprint {
    /// Sorted by path.
    std::vector<std::pair<std::string, std::uint64_t>> files;

    /// The folder's files, read once per folder and process.
    static const ContentFingerprint& Of(const std::string& directory);
    /// One number for the whole folder, as 16 hex digits.
    std::string Summary() const;
    /// What differs from `recorded`, in a few words ("changed: a.json, b.json; 1 more"); empty
    /// when nothing does.
    std::string DifferencesFrom(const std::vector<std::pair<std::string, std::uint64_t>>& recorded) const;
};

} // namespace floatfall
