#pragma once

#include "engine/content/LoadResult.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

/// Content files read and parsed in time linear in their size. Problems name the file by its label:
/// "<file>:3:14: malformed JSON: ...", "<file>:1:9: number out of range at /speed: ...",
/// "<file>: /children/0: duplicate key \"name\"", "<file>: /a/0/b: nested more than 256 levels deep".
class JsonFile {
public:
    /// Reads `file` (a path on disk); `label` names it in problems.
    static LoadResult<nlohmann::json> Read(const std::string& file, const std::string& label);
    /// Parses `text` as the content of the file named `label`.
    static LoadResult<nlohmann::json> Parse(const std::string& text, const std::string& label);

    /// Arrays and objects nested deeper are refused: far beyond any content of ours, and it keeps
    /// everything that walks a document recursively within the stack.
    static constexpr std::size_t MaxNesting = 256;
    /// Larger files are refused: nothing of ours comes near, and a runaway file must not stall a load.
    static constexpr std::size_t MaxBytes = 16u << 20;
};

} // namespace engine
