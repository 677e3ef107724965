#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

/// A content file read and parsed in time linear in its size. Problems are whole messages:
/// "<file>:3:14: malformed JSON: ...", "<file>:1:9: number out of range at /speed: ...",
/// "<file>: /children/0: duplicate key \"name\"", "<file>: /a/0/b: nested more than 256 levels deep".
struct JsonFile {
    nlohmann::json value;
    std::vector<std::string> errors;
    bool missing = false; // the file does not exist (the only error then)

    bool ok() const { return errors.empty(); }

    /// Reads `file` (a path on disk); `label` names it in messages.
    static JsonFile Read(const std::string& file, const std::string& label);
    /// Parses `text` as the content of the file named `label`.
    static JsonFile Parse(const std::string& text, const std::string& label);

    /// Arrays and objects nested deeper are refused: far beyond any content of ours, and it keeps
    /// everything that walks a document recursively within the stack.
    static constexpr std::size_t MaxNesting = 256;
    /// Larger files are refused: nothing of ours comes near, and a runaway file must not stall a load.
    static constexpr std::size_t MaxBytes = 16u << 20;
};

} // namespace engine
