#pragma once

#include "engine/content/LoadResult.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Reads the fields of one content file: keeps the JSON path for messages, collects the errors and
/// resolves reference values:
///   {"ref": "Body/Head"}                          an object of this file, by names from the root
///   {"ref": "Body/Head", "component": "Animator"} a component on it ("index": n picks the n-th)
///   {"prefab": "Prefabs/Shield/Shield"}           the template of another prefab file
///   {"asset": "IDResource"}                       a data asset file
/// In a prefab "ref" paths start below the root and "" names the root itself; in a scene file the
/// first name is a root's.
class ContentReader final : public FieldReader {
public:
    ContentReader(std::string label, std::string contentDirectory);

    void Error(const std::string& problem) override;
    void Push(std::string segment) override;
    void Pop() override;
    Object* ResolveReference(const nlohmann::json& value) override;
    const std::string& contentDirectory() const override { return contentDirectory_; }

    /// The objects "ref" paths start from; with `singleRoot` the empty path names roots[0].
    void SetTree(std::vector<GameObject*> roots, bool singleRoot);

    /// A reference loaded only when first used (AssetRef): the content check confirms its target.
    struct Deferred {
        std::string where; // file and JSON path of the field
        std::string kind;  // "prefab" or "asset"
        std::string path;  // resource path
    };
    void NoteDeferred(std::string kind, std::string path);

    /// Every problem reported so far, each with this file and the JSON path it was found at.
    const std::vector<LoadProblem>& problems() const { return problems_; }
    const std::vector<Deferred>& deferred() const { return deferred_; }
    /// The current JSON path segments, to come back to a place later (fields are read in a second pass).
    const std::vector<std::string>& path() const { return path_; }
    void SetPath(std::vector<std::string> path) { path_ = std::move(path); }
    /// "<file>: /children/0/speed" for the current path ("<file>" alone at the top).
    std::string Where() const;

private:
    std::string JsonPath() const;
    Object* ResolvePath(const nlohmann::json& value);

    std::string label_;
    std::string contentDirectory_;
    std::vector<std::string> path_;
    std::vector<LoadProblem> problems_;
    std::vector<Deferred> deferred_;
    std::vector<GameObject*> roots_;
    bool singleRoot_ = true;
};

} // namespace engine
