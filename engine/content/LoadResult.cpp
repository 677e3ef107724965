/*
 * Assembles a problem's log line from file, position and JSON path, leaving out whichever are
 * unset, with the message last.
 */
#include "engine/content/LoadResult.h"

namespace engine {

std::string LoadProblem::Text() const {
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line)).append(":").append(std::to_string(column));
    if (!jsonPath.empty()) text.append(text.empty() ? "" : ": ").append(jsonPath);
    if (text.empty()) return problem;
    return text.append(": ").append(problem);
}

} // namespace engine
