#pragma once

#include <string>
#include <vector>

namespace engine {

class Object;

/// The outcome of loading one content file: the object made (a prefab template root, a data asset),
/// or null with every problem found, each naming the file, the JSON path and what is wrong.
struct LoadResult {
    Object* object = nullptr;
    std::vector<std::string> errors;
    bool missing = false; // the file does not exist

    bool ok() const { return object != nullptr; }
    /// The errors, one per line.
    std::string ErrorText() const {
        std::string text;
        for (const std::string& e : errors)
            text += (text.empty() ? "" : "\n") + e;
        return text;
    }
};

} // namespace engine
