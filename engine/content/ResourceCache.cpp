/*
 * Loads resource files on first request and hands out the same object for later requests. Load
 * looks in loaded_, then in loading_, then goes to LoadFile, where the presence of "$type" chooses
 * a data asset over a prefab. loading_ is a stack of files in progress: reading fields can lead
 * back here through ContentReader, and the object is published early so that LoadForReference can
 * answer for an unfinished file. Only files that load without errors enter loaded_, so a failed
 * one is read again on the next request.
 */
#include "engine/content/ResourceCache.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ContentReader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

std::string LastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string NotAPath(std::string_view path) {
    return "resource path \"" + std::string(path) + "\" is not a path inside the content folder";
}

} // namespace

ResourceCache& ResourceCache::Instance() {
    static ResourceCache cache;
    return cache;
}

ResourceCache::ResourceCache() {
    Engine::AddSystem(this, 1000);
}

ResourceCache::~ResourceCache() {
    Engine::RemoveSystem(this);
}

// Null once a prefab's root has been destroyed, which Load takes as the sign to load it again.
Object* ResourceCache::Entry::object() const {
    if (asset) return asset.get();
    return root.get();
}

// The result is also the key in loaded_ and the name compared in loading_: "Prefabs/Blade" gives
// "<content>/resources/Prefabs/Blade.json".
std::string ResourceCache::FilePath(std::string_view path) {
    return Application::contentDirectory() + "/resources/" + std::string(path) + ".json";
}

ResourceCache::Loading* ResourceCache::FindLoading(const std::string& file) {
    for (Loading& l : loading_)
        if (l.file == file) return &l;
    return nullptr;
}

LoadResult ResourceCache::Load(std::string_view path) {
    if (!IsSafeContentPath(path)) return {nullptr, {NotAPath(path)}, false};
    const std::string file = FilePath(path);
    if (auto it = loaded_.find(file); it != loaded_.end()) {
        if (Object* object = it->second.object()) return {object, {}, false};
        // The template was destroyed by hand: load it again.
        if (GameObject* holder = it->second.holder.get()) DestroyImmediate(holder);
        loaded_.erase(it);
    }
    if (FindLoading(file)) return {nullptr, {file + ": is still being loaded (it refers to itself)"}, false};
    return LoadFile(std::string(path), file);
}

// A file in progress answers with its unfinished object, so A naming B and B naming A resolves
// without a second load. The caller then gets a pointer whose fields may not have been read yet.
// If the object has not been made, Load reports the cycle.
Object* ResourceCache::LoadForReference(std::string_view path, std::string& problem) {
    if (IsSafeContentPath(path))
        if (Loading* loading = FindLoading(FilePath(path)); loading && loading->object)
            return loading->object;
    LoadResult result = Load(path);
    if (!result.ok())
        problem =
            Quoted(path) + " cannot be loaded: " +
            (result.errors.empty() ? std::string("unknown problem") : result.errors.front()) +
            (result.errors.size() > 1 ? " (and " + std::to_string(result.errors.size() - 1) + " more)" : "");
    return result.object;
}

// Copying needs a finished template, so unlike LoadForReference this refuses a file in progress
// even when its object exists.
GameObject* ResourceCache::LoadForInstance(std::string_view path, std::string& problem) {
    if (IsSafeContentPath(path) && FindLoading(FilePath(path))) {
        problem = "prefab " + Quoted(path) + " contains a copy of itself";
        return nullptr;
    }
    Object* object = LoadForReference(path, problem);
    if (!object) return nullptr;
    auto* root = dynamic_cast<GameObject*>(object);
    if (!root) problem = Quoted(path) + " is a data asset, not a prefab";
    return root;
}

std::string ResourceCache::PathOf(const Object* object) const {
    if (!object) return {};
    for (const auto& [file, entry] : loaded_)
        if (entry.object() == object) return entry.path;
    return {};
}

std::vector<ContentReader::Deferred> ResourceCache::DeferredReferences() const {
    std::vector<ContentReader::Deferred> out;
    for (const auto& [file, entry] : loaded_)
        out.insert(out.end(), entry.deferred.begin(), entry.deferred.end());
    return out;
}

void ResourceCache::Clear() {
    // Unfinished prefabs live in templates_ while their fields are read; clearing then would
    // destroy them under the builder.
    ENGINE_ASSERT(loading_.empty(), "resources cannot be dropped while a file is being loaded");
    loaded_.clear();
    templates_.DestroyAll();
}

LoadResult ResourceCache::LoadFile(const std::string& path, const std::string& file) {
    JsonFile json = JsonFile::Read(file, file);
    if (!json.ok()) return {nullptr, std::move(json.errors), json.missing};
    if (!json.value.is_object())
        return {
            nullptr, {file + ": expected an object (a prefab node, or a data asset with \"$type\")"}, false};

    // Nested loads pop their own entries before returning, so back() is this file's entry whenever
    // the build functions use it.
    loading_.push_back({file, nullptr});
    Entry entry;
    entry.path = path;
    std::vector<std::string> errors;
    const bool built = json.value.contains("$type") ? BuildDataAsset(path, file, json.value, entry, errors)
                                                    : BuildPrefab(path, file, json.value, entry, errors);
    loading_.pop_back();
    if (!built) return {nullptr, std::move(errors), false};
    // Taken before the move, which may leave entry empty.
    Object* object = entry.object();
    loaded_[file] = std::move(entry);
    return {object, {}, false};
}

bool ResourceCache::BuildDataAsset(const std::string& path, const std::string& file,
                                   const nlohmann::json& value, Entry& entry,
                                   std::vector<std::string>& errors) {
    const nlohmann::json& typeName = value["$type"];
    const TypeInfo* type = typeName.is_string() ? TypeRegistry::Find(typeName.get<std::string>()) : nullptr;
    const TypeInfo* assetType = TypeRegistry::Find(typeid(DataAsset));
    // The message below repeats these tests in the same order, so type is used only where it is
    // known to be non-null.
    if (!type || !type->IsA(*assetType) || !type->factory) {
        errors.push_back(file + ": /$type: " +
                         (!typeName.is_string() ? "expected a type name, found " + detail::Describe(typeName)
                          : !type ? "unknown data asset type \"" + typeName.get<std::string>() + "\""
                          : !type->IsA(*assetType) ? type->name + " is not a data asset type"
                                                   : type->name + " cannot be made (it is abstract)"));
        return false;
    }
    std::unique_ptr<Object> made = type->factory();
    entry.asset.reset(static_cast<DataAsset*>(made.release()));
    entry.asset->SetName(LastSegment(path));
    // Published before the fields are read, so that a reference back to this file finds the
    // object.
    loading_.back().object = entry.asset.get();

    ContentReader reader(file, Application::contentDirectory());
    detail::ReadFields(*entry.asset, *type, value, reader, {"$type"});
    // Validate expects all fields to be set, so it is skipped when reading has reported errors.
    if (reader.errors().empty())
        if (std::string problem = entry.asset->Validate(); !problem.empty()) reader.Error(problem);
    errors = reader.errors();
    entry.deferred = reader.deferred();
    return errors.empty();
}

bool ResourceCache::BuildPrefab(const std::string& path, const std::string& file, const nlohmann::json& value,
                                Entry& entry, std::vector<std::string>& errors) {
    // The holder stays inactive for good: the template root keeps its own active flag, and nothing of
    // a template ever wakes.
    GameObject* holder = GameObject::Create(path, templates_);
    holder->SetActive(false);

    ContentReader reader(file, Application::contentDirectory());
    TreeBuilder builder(reader);
    GameObject* root = builder.Create(value, &holder->transform(), nullptr, LastSegment(path));
    if (root) {
        loading_.back().object = root;
        // The whole tree has to exist and be known to the reader before fields are read, because a
        // "ref" may name an object further down the file.
        reader.SetTree({root}, true);
        builder.ReadFields();
    }
    errors = reader.errors();
    // A failure needs at least one message, since the check below goes by errors alone and would
    // otherwise keep a null root.
    if (!root && errors.empty()) errors.push_back(file + ": the prefab could not be made");
    if (!errors.empty()) {
        DestroyImmediate(holder);
        return false;
    }
    entry.holder = holder;
    entry.root = root;
    entry.deferred = reader.deferred();
    return true;
}

} // namespace engine
