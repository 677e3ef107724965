#include "engine/content/LoadResult.h"

namespace engine {

std::string LoadProblem::Text() const {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!jsonPath.empty()) text += (text.empty() ? "" : ": ") + jsonPath;
    return text.empty() ? problem : text + ": " + problem;
}

} // namespace engine
