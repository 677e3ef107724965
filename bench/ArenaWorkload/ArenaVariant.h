#pragma once

#include <optional>
#include <string_view>

namespace arena {

/// Which part of the scene runs.
enum class ArenaVariant {
    Full,     ///< platforms, mesh, characters and hazards
    Baseline, ///< platforms and mesh only: what the engine costs with nothing moving
    Rebuild,  ///< full, and one platform removed half-way with the mesh rebuilt in that frame
};

/// "full", "baseline", "rebuild".
std::string_view VariantName(ArenaVariant variant);
std::optional<ArenaVariant> ParseVariant(std::string_view name);

} // namespace arena
