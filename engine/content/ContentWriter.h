#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

class DataAsset;
class GameObject;

/// Content JSON of live objects, in the form the loader reads back: a prefab node tree (references
/// inside the tree as {"ref": ...}, to loaded templates and data assets by resource path) or a data
/// asset. A reference that can be written in neither form (an object outside the tree that was not
/// loaded from a file) is written as null and listed in `problems`.
struct ContentWriter {
    static nlohmann::json WritePrefab(const GameObject& root, std::vector<std::string>* problems = nullptr);
    static nlohmann::json WriteDataAsset(const DataAsset& asset,
                                         std::vector<std::string>* problems = nullptr);
};

} // namespace engine
