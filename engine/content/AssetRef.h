#pragma once

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <type_traits>

namespace engine {

namespace detail {
/// Logs "cannot load <kind> "<path>": <why>"; out of line, so that the log stays out of this header.
void ReportNotLoaded(const char* kind, const std::string& path, const std::string& why);
} // namespace detail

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
        const LoadResult<Object*> result = Resources::TryLoad(path_);
        if (!result.ok()) {
            detail::ReportNotLoaded(Kind(), path_, result.ErrorText());
            return nullptr;
        }
        cached_ = dynamic_cast<T*>(result.value);
        if (!cached_) detail::ReportNotLoaded(Kind(), path_, "the file holds something else");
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

namespace detail {
/// Reads an asset reference of `kind` ("prefab", "asset"): {"<kind>": path} or null (an empty path).
/// False with an error when the value is neither or the path leaves the content folder.
bool ReadAssetPath(const nlohmann::json& v, const char* kind, std::string& path, FieldReader& r);
nlohmann::json WriteAssetPath(const char* kind, const std::string& path);

/// The codec of every AssetRef: its path under the key `kind`.
class AssetPathCodec final : public FieldCodec {
public:
    AssetPathCodec(const char* kind, const std::string& (*get)(const void*), void (*set)(void*, std::string))
        : kind_(kind), get_(get), set_(set) {}
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override;
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override;

private:
    const char* kind_;
    const std::string& (*get_)(const void*);
    void (*set_)(void*, std::string);
};
} // namespace detail

template <class T> struct FieldTraits<AssetRef<T>> {
    static std::string KindName() { return std::string(AssetRef<T>::Kind()) + " path"; }
    static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneMap&) { d = s; }
    static const FieldCodec& Codec() {
        static const detail::AssetPathCodec codec(
            AssetRef<T>::Kind(),
            [](const void* f) -> const std::string& { return static_cast<const AssetRef<T>*>(f)->path(); },
            [](void* f, std::string path) { *static_cast<AssetRef<T>*>(f) = AssetRef<T>(std::move(path)); });
        return codec;
    }
    static void Read(const nlohmann::json& v, AssetRef<T>& d, FieldReader& r) {
        detail::ReadThrough<FieldTraits>(v, d, r);
    }
    static JsonOf<T> Write(const AssetRef<T>& s, FieldWriter& w) {
        return detail::WriteThrough<FieldTraits>(s, w);
    }
};

} // namespace engine
