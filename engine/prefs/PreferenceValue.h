#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

/// One stored value: the store's three native kinds.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

} // namespace engine
