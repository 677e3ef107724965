#pragma once

#include "engine/content/LoadResult.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// Content by resource path, from <content>/resources/<path>.json: prefab templates
/// (`Resources::Load<GameObject>("Prefabs/ShopUI/ShopUI")`, copied with engine::Instantiate) and
/// data assets (`Resources::Load<GameResource>("GameResource")`). Each file is loaded once and kept;
/// every later call returns the same object. Engine::Reset drops everything loaded, so anything kept
/// across frames holds a Ref, which then reads null and is loaded again on its next use.
class Resources {
public:
    /// The template or data asset at `path`, or null: a file that does not exist is not logged (the
    /// caller knows what is missing); broken content and a wrong kind are logged as errors.
    template <class T> static T* Load(std::string_view path) {
        const LoadResult<Object*> result = TryLoad(path);
        if (!result.ok()) {
            ReportFailure(result);
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(result.value);
        if (!typed) ReportWrongKind(path, *result.value, KindName<T>());
        return typed;
    }
    /// The resource at `path` with every problem found; logs nothing.
    static LoadResult<Object*> TryLoad(std::string_view path);
    /// Whether a file exists for `path` (it may still be broken).
    static bool Exists(std::string_view path);
    /// The resource path a template root or data asset was loaded from; empty for anything else.
    static std::string PathOf(const Object* object);
    /// "<content>/resources/<path>.json"
    static std::string FilePath(std::string_view path);
    /// Drops everything loaded (Engine::Reset does the same).
    static void UnloadAll();

private:
    template <class T> static std::string KindName() {
        if constexpr (std::is_same_v<T, GameObject>) return "prefab";
        const TypeInfo* type = TypeRegistry::Find(typeid(T));
        return type ? type->name : "requested type";
    }
    // Out of line, so that the log stays out of this header.
    static void ReportFailure(const LoadResult<Object*>& result);
    static void ReportWrongKind(std::string_view path, const Object& found, const std::string& wanted);
};

} // namespace engine
