#pragma once

#include <string_view>

namespace engine {

/// Writes all of `text` to the open file `fd`, going on after short writes and interrupted calls;
/// false when the file refuses the rest (full disk, closed pipe), with errno as the call left it.
bool WriteAll(int fd, std::string_view text);

} // namespace engine
