#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The whole of a file, in a buffer of exactly its size (reading through stream iterators grows one
/// to as much as twice that); nothing when it cannot be opened or read, with errno as the call left it.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

} // namespace engine
