#pragma once

#include "engine/content/ContentReader.h"
#include "engine/content/DataAsset.h"
#include "engine/content/LoadResult.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

/// What Resources serves from: every content file under <content>/resources loaded so far, keyed by
/// its file on disk (so two content folders never mix), and the files being loaded right now.
/// Prefab templates live inactive under a holder in a scene of their own, which is never loaded, so
/// searches of the loaded scenes never find them. Engine::Reset drops everything.
class ResourceCache final : public EngineSystem {
public:
    static ResourceCache& Instance();
    ~ResourceCache() override;

    /// The cached resource at `path`, or the file loaded now; never logs.
    LoadResult<Object*> Load(std::string_view path);
    /// For a reference value inside a file being loaded: also hands out a file whose load is under way
    /// (a prefab naming itself, data assets naming each other). On failure one problem, worded for the
    /// referring file, which adds its own file and JSON path.
    LoadResult<Object*> LoadForReference(std::string_view path);
    /// For a nested prefab instance: the template, which must be complete; failures as above.
    LoadResult<GameObject*> LoadForInstance(std::string_view path);
    /// Resource path of a loaded template root or data asset; empty for anything else.
    std::string PathOf(const Object* object) const;
    /// Every lazy reference met in the files loaded so far.
    std::vector<ContentReader::Deferred> DeferredReferences() const;
    /// "<content>/resources/<path>.json"
    static std::string FilePath(std::string_view path);

    void Clear();
    void OnReset() override { Clear(); }

private:
    ResourceCache();
    struct Entry {
        std::string path;
        std::unique_ptr<DataAsset> asset;
        Ref<GameObject> holder;
        Ref<GameObject> root;
        std::vector<ContentReader::Deferred> deferred;
        Object* object() const;
    };
    struct Loading {
        std::string file;
        Object* object = nullptr; // set once it exists
    };

    LoadResult<Object*> LoadFile(const std::string& path, const std::string& file);
    /// Each builds `entry` from the file's JSON and answers the problems found (none when built).
    std::vector<LoadProblem> BuildDataAsset(const std::string& path, const std::string& file,
                                            const nlohmann::json& value, Entry& entry);
    std::vector<LoadProblem> BuildPrefab(const std::string& path, const std::string& file,
                                         const nlohmann::json& value, Entry& entry);
    Loading* FindLoading(const std::string& file);

    Scene templates_{-1, "Templates"};
    std::unordered_map<std::string, Entry> loaded_;
    std::vector<Loading> loading_;
};

} // namespace engine
