#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A preference database could not be read or written (disk full, I/O error, the file locked or
/// taken away). Thrown by PreferenceDatabase; PreferenceStore catches it and holds the change, so
/// game code never sees it.
class PreferenceStorageError : public std::runtime_error {
public:
    explicit PreferenceStorageError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
