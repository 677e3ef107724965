/*
 * Converts asset references between their JSON form and a plain path, without loading what they
 * name. One AssetPathCodec class serves every AssetRef type, because it reaches the field only
 * through the get_ and set_ functions it was given.
 */
#include "engine/content/AssetRef.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/FieldJson.h"

namespace engine::detail {

void ReportNotLoaded(const char* kind, const std::string& path, const std::string& why) {
    Log::Error("cannot load {} \"{}\": {}", kind, path, why);
}

bool ReadAssetPath(const nlohmann::json& v, const char* kind, std::string& path, FieldReader& r) {
    if (v.is_null()) {
        path.clear();
        return true;
    }
    // Exactly one key is allowed, so an extra key beside the right one is refused too.
    auto it = v.is_object() && v.size() == 1 ? v.find(kind) : v.end();
    if (!v.is_object() || it == v.end() || !it->is_string()) {
        r.Error(std::string("expected {\"") + kind + "\": path} or null, found " + Describe(v));
        return false;
    }
    path = it->get<std::string>();
    if (!IsSafeContentPath(path)) {
        r.Error("\"" + path + "\" is not a path inside the content folder");
        return false;
    }
    // Only a ContentReader collects references for a later check; other readers just get the path.
    if (auto* content = dynamic_cast<ContentReader*>(&r)) content->NoteDeferred(kind, path);
    return true;
}

nlohmann::json WriteAssetPath(const char* kind, const std::string& path) {
    if (path.empty()) return nullptr;
    // The inner braces make a one-key object, the shape ReadAssetPath accepts.
    return {{kind, path}};
}

void AssetPathCodec::Read(const nlohmann::json& v, void* field, FieldReader& r) const {
    std::string path;
    // After an error the field keeps the value it had.
    if (ReadAssetPath(v, kind_, path, r)) set_(field, std::move(path));
}

void AssetPathCodec::Write(const void* field, FieldWriter&, nlohmann::json& out) const {
    out = WriteAssetPath(kind_, get_(field));
}

} // namespace engine::detail
