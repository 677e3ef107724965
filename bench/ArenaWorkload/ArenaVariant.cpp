/*
 * Translates variants to names and back through one table, so the two directions agree. Matching
 * is exact and case-sensitive; an unlisted value gives "unknown", a text that itself parses to
 * nullopt.
 */
#include "bench/ArenaWorkload/ArenaVariant.h"

#include <array>
#include <utility>

namespace arena {

namespace {
constexpr std::array<std::pair<ArenaVariant, std::string_view>, 3> Names = {{
    {ArenaVariant::Full, "full"},
    {ArenaVariant::Baseline, "baseline"},
    {ArenaVariant::Rebuild, "rebuild"},
}};
} // namespace

std::string_view VariantName(ArenaVariant variant) {
    for (const auto& [value, name] : Names)
        if (value == variant) return name;
    return "unknown";
}

std::optional<ArenaVariant> ParseVariant(std::string_view name) {
    for (const auto& [value, text] : Names)
        if (text == name) return value;
    return std::nullopt;
}

} // namespace arena
