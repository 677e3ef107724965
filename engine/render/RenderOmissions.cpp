/*
 * Turns a comma list in an environment variable into the set of picture parts that callers ask
 * about by name. The first question parses the list and keeps the result for the life of the
 * process, so later changes to the variable have no effect.
 */
#include "engine/render/RenderOmissions.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::array<std::string_view, 7> Parts = {"lit",     "unlit",     "water", "sky",
                                                   "shadows", "particles", "ui"};

std::vector<std::string> Read() {
    std::vector<std::string> omitted;
    const char* list = std::getenv("FLOATFALL_RENDER_OMIT");
    if (!list) return omitted;
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        // Names must match exactly, spaces included: "sky, ui" omits the sky and warns about "
        // ui", while the empty piece in "sky,,ui" passes silently.
        if (std::find(Parts.begin(), Parts.end(), part) != Parts.end())
            omitted.emplace_back(part);
        else if (!part.empty())
            Log::Warning(
                "FLOATFALL_RENDER_OMIT: no part \"{}\" (lit, unlit, water, sky, shadows, particles, ui)",
                part);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!omitted.empty()) Log::Info("profiling: the picture leaves out {}", list);
    return omitted;
}

} // namespace

bool RenderOmissions::Omits(std::string_view part) {
    static const std::vector<std::string> omitted = Read();
    return std::find(omitted.begin(), omitted.end(), part) != omitted.end();
}

} // namespace engine
