/*
 * Passes loading, path lookup and unloading on to the single ResourceCache, and writes the log
 * messages for the header's Load template, which the cache itself leaves to its callers.
 */
#include "engine/content/Resources.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ResourceCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <filesystem>

namespace engine {

LoadResult<Object*> Resources::TryLoad(std::string_view path) {
    return ResourceCache::Instance().Load(path);
}

bool Resources::Exists(std::string_view path) {
    // With an error_code, a file system error does not throw and the file counts as absent.
    std::error_code ec;
    return IsSafeContentPath(path) && std::filesystem::is_regular_file(FilePath(path), ec);
}

std::string Resources::PathOf(const Object* object) {
    return ResourceCache::Instance().PathOf(object);
}

std::string Resources::FilePath(std::string_view path) {
    return ResourceCache::FilePath(path);
}

void Resources::UnloadAll() {
    ResourceCache::Instance().Clear();
}

void Resources::ReportFailure(const LoadResult<Object*>& result) {
    if (result.missing) return;
    for (const LoadProblem& p : result.problems)
        Log::Error(std::string_view(p.Text()));
}

void Resources::ReportWrongKind(std::string_view path, const Object& found, const std::string& wanted) {
    std::string kind = "prefab";
    if (!dynamic_cast<const GameObject*>(&found)) {
        // typeid on the reference yields the object's dynamic type, so the message names the
        // concrete asset type and not Object.
        const TypeInfo* type = TypeRegistry::Find(typeid(found));
        kind = type ? type->name : "data asset";
    }
    Log::Error("Resources: \"{}\" is a {}, not a {}", path, kind, wanted);
}

} // namespace engine
