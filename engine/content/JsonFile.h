#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

/// A content file read and parsed. Problems are whole messages: "<file>:3:14: malformed JSON: ...",
/// "<file>: /children/0: duplicate key \"name\"".
struct JsonFile {
    nlohmann::json value;
    std::vector<std::string> errors;
    bool missing = false; // the file does not exist (the only error then)

    bool ok() const { return errors.empty(); }

    /// Reads `file` (a path on disk); `label` names it in messages.
    static JsonFile Read(const std::string& file, const std::string& label);
    /// Parses `text` as the content of the file named `label`.
    static JsonFile Parse(const std::string& text, const std::string& label);

    /// Larger files are refused: nothing of ours comes near, and a runaway file must not stall a load.
    static constexpr std::size_t MaxBytes = 16u << 20;
};

} // namespace engine
