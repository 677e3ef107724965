#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// The preference store could not read or write its database while the game was running (disk
/// full, I/O error, the file taken away). Game code does not catch it: a failed write must not look
/// like a success.
class PreferenceStorageError : public std::runtime_error {
public:
    explicit PreferenceStorageError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
