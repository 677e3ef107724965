#pragma once

#include "engine/content/ContentPath.h"
#include "engine/content/ContentReader.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <type_traits>

namespace engine {

/// A prefab template (T = GameObject) or data asset named by resource path and loaded only when first
/// used. Data tables that list many templates (every arena, every character model) use it, so loading
/// the table loads none of them, and a template that is missing is an error at the moment it is needed
/// ("cannot load prefab ...") rather than one that stops the whole table from loading. In content:
/// {"prefab": "Prefabs/CircleArena/CircleArena"}, {"asset": "IDResource"} or null.
template <class T> class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    /// No path set.
    bool empty() const { return path_.empty(); }

    /// The template or asset, loaded on the first call and kept; null when the path is empty, or with
    /// an error in the log when the file is missing or broken.
    T* Get() const {
        // Checked here, not on the class: a data asset may hold an AssetRef to its own type.
        static_assert(std::is_base_of_v<Object, T>, "AssetRef names a prefab (GameObject) or a data asset");
        if (path_.empty()) return nullptr;
        if (T* cached = cached_.get()) return cached;
        LoadResult result = Resources::TryLoad(path_);
        if (!result.ok()) {
            Log::Error("cannot load {} \"{}\": {}", Kind(), path_, result.ErrorText());
            return nullptr;
        }
        cached_ = dynamic_cast<T*>(result.object);
        if (!cached_) Log::Error("cannot load {} \"{}\": the file holds something else", Kind(), path_);
        return cached_.get();
    }
    T* operator->() const { return Get(); }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.path_ == b.path_; }

    /// "prefab" or "asset": the key of its content form.
    static const char* Kind() { return std::is_same_v<T, GameObject> ? "prefab" : "asset"; }

private:
    std::string path_;
    mutable Ref<T> cached_;
};

template <class T> struct FieldTraits<AssetRef<T>> {
    static std::string KindName() { return std::string(AssetRef<T>::Kind()) + " path"; }
    static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, AssetRef<T>& d, FieldReader& r) {
        if (v.is_null()) {
            d = AssetRef<T>();
            return;
        }
        const char* kind = AssetRef<T>::Kind();
        auto it = v.is_object() && v.size() == 1 ? v.find(kind) : v.end();
        if (!v.is_object() || it == v.end() || !it->is_string()) {
            r.Error(std::string("expected {\"") + kind + "\": path} or null, found " + detail::Describe(v));
            return;
        }
        const std::string path = it->get<std::string>();
        if (!IsSafeContentPath(path)) {
            r.Error("\"" + path + "\" is not a path inside the content folder");
            return;
        }
        if (auto* content = dynamic_cast<ContentReader*>(&r)) content->NoteDeferred(kind, path);
        d = AssetRef<T>(path);
    }
    static nlohmann::json Write(const AssetRef<T>& s, FieldWriter&) {
        if (s.empty()) return nullptr;
        return {{AssetRef<T>::Kind(), s.path()}};
    }
};

} // namespace engine
