#pragma once

#include <string_view>

namespace engine {

/// Parts of the picture a profiling run leaves out, to see what each costs: the frame without it.
/// Named in FLOATFALL_RENDER_OMIT as a comma list of lit, unlit, water, sky, shadows, particles and
/// ui; read once. Nothing is left out without it.
class RenderOmissions {
public:
    static bool Omits(std::string_view part);
};

} // namespace engine
