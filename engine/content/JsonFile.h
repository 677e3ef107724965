#pragma once

#include "engine/content/LoadResult.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

/// Content files read and parsed. Problems name the file by its label: "<file>:3:14: malformed JSON:
/// ...", "<file>: /children/0: duplicate key \"name\"".
class JsonFile {
public:
    /// Reads `file` (a path on disk); `label` names it in problems.
    static LoadResult<nlohmann::json> Read(const std::string& file, const std::string& label);
    /// Parses `text` as the content of the file named `label`.
    static LoadResult<nlohmann::json> Parse(const std::string& text, const std::string& label);

    /// Larger files are refused: nothing of ours comes near, and a runaway file must not stall a load.
    static constexpr std::size_t MaxBytes = 16u << 20;
};

} // namespace engine
