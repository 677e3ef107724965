/*
 * Loads resource files into data assets or inactive prefab templates and keeps them in a map keyed
 * by file on disk. A load goes from path check to cache lookup to LoadFile, which parses the JSON,
 * picks a builder by whether "$type" is present, and stores the entry only when the builder found
 * no problem. While a builder runs, its file sits on the loading_ stack, so loads started from
 * inside it by references or nested prefabs can detect that they have come back to it.
 */
#include "engine/content/ResourceCache.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ContentReader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Destroy.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// "Prefabs/ShopUI/ShopUI" gives "ShopUI"; a path without a slash is returned whole.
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

// An entry holds an asset or a prefab root, not both. The root is a Ref, so the result is null
// once the template has been destroyed, which Load takes as the sign to build it again.
Object* ResourceCache::Entry::object() const {
    if (asset) return asset.get();
    return root.get();
}

std::string ResourceCache::FilePath(std::string_view path) {
    return Application::contentDirectory() + "/resources/" + std::string(path) + ".json";
}

// The pointer leads into the loading_ vector, so it must be used before the next push or pop
// there.
ResourceCache::Loading* ResourceCache::FindLoading(const std::string& file) {
    for (Loading& l : loading_)
        if (l.file == file) return &l;
    return nullptr;
}

LoadResult<Object*> ResourceCache::Load(std::string_view path) {
    if (!IsSafeContentPath(path)) return {nullptr, {{{}, {}, NotAPath(path)}}};
    const std::string file = FilePath(path);
    if (auto it = loaded_.find(file); it != loaded_.end()) {
        if (Object* object = it->second.object()) return {object};
        // The template was destroyed by hand: load it again.
        if (GameObject* holder = it->second.holder.get()) DestroyImmediate(holder);
        // Erased before reloading, so that a reload that fails leaves no dead entry behind.
        loaded_.erase(it);
    }
    // A file enters loaded_ only after its build succeeds, so a Load of it from within its own
    // build misses the cache and ends here instead of recursing.
    if (FindLoading(file)) return {nullptr, {{file, {}, "is still being loaded (it refers to itself)"}}};
    return LoadFile(std::string(path), file);
}

// Looks among the files under way before asking Load. If asset A names B and B names A, B receives
// the A object that is still being filled. A file whose object does not exist yet falls through to
// Load, which reports the cycle.
LoadResult<Object*> ResourceCache::LoadForReference(std::string_view path) {
    if (IsSafeContentPath(path))
        if (Loading* loading = FindLoading(FilePath(path)); loading && loading->object)
            return {loading->object};
    const LoadResult<Object*> loaded = Load(path);
    if (loaded.ok()) return loaded;
    // The referring file names the first problem of the file it refers to.
    const std::size_t more = loaded.problems.size() - 1;
    // With three problems, `more` is 2 and the text ends in " (and 2 more)". A failed result has
    // at least one problem, so the subtraction above cannot wrap.
    return {nullptr,
            {{{},
              {},
              Quoted(path) + " cannot be loaded: " + loaded.problems.front().Text() +
                  (more > 0 ? " (and " + std::to_string(more) + " more)" : "")}}};
}

LoadResult<GameObject*> ResourceCache::LoadForInstance(std::string_view path) {
    // Has to come before LoadForReference, which would hand out the unfinished template; a copy of
    // that would lack whatever is not built yet.
    if (IsSafeContentPath(path) && FindLoading(FilePath(path)))
        return {nullptr, {{{}, {}, "prefab " + Quoted(path) + " contains a copy of itself"}}};
    const LoadResult<Object*> loaded = LoadForReference(path);
    if (!loaded.ok()) return {nullptr, loaded.problems};
    if (auto* root = dynamic_cast<GameObject*>(loaded.value)) return {root};
    return {nullptr, {{{}, {}, Quoted(path) + " is a data asset, not a prefab"}}};
}

// Walks all entries, since the map is keyed by file and not by object. The null check matters: an
// entry whose template was destroyed also answers null and would match.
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
    // The builders keep raw pointers to the objects they are filling, and this call would destroy
    // those.
    ENGINE_ASSERT(loading_.empty(), "resources cannot be dropped while a file is being loaded");
    loaded_.clear();
    templates_.DestroyAll();
}

LoadResult<Object*> ResourceCache::LoadFile(const std::string& path, const std::string& file) {
    const LoadResult<nlohmann::json> json = JsonFile::Read(file, file);
    if (!json.ok()) return {nullptr, json.problems, json.missing};
    if (!json.value.is_object())
        return {nullptr, {{file, {}, "expected an object (a prefab node, or a data asset with \"$type\")"}}};

    // Pushed before the build and popped right after it. Nested loads push and pop in pairs, so
    // inside a builder loading_.back() is its own file again whenever they have returned.
    loading_.push_back({file, nullptr});
    Entry entry;
    entry.path = path;
    std::vector<LoadProblem> problems = json.value.contains("$type")
                                            ? BuildDataAsset(path, file, json.value, entry)
                                            : BuildPrefab(path, file, json.value, entry);
    loading_.pop_back();
    // A failed entry dies here together with its asset and is not cached, so the next Load reads
    // the file again.
    if (!problems.empty()) return {nullptr, std::move(problems)};
    // Fetched before the move, which empties `entry`; the object itself stays where it is, so the
    // pointer remains good.
    Object* object = entry.object();
    loaded_[file] = std::move(entry);
    return {object};
}

std::vector<LoadProblem> ResourceCache::BuildDataAsset(const std::string& path, const std::string& file,
                                                       const nlohmann::json& value, Entry& entry) {
    const nlohmann::json& typeName = value["$type"];
    const TypeInfo* type = typeName.is_string() ? TypeRegistry::Find(typeName.get<std::string>()) : nullptr;
    const TypeInfo* assetType = TypeRegistry::Find(typeid(DataAsset));
    // The message below repeats these tests in the same order, so each branch may rely on the ones
    // before it: the type is dereferenced only after it was found.
    if (!type || !type->IsA(*assetType) || !type->factory)
        return {{file, "/$type",
                 !typeName.is_string()    ? "expected a type name, found " + detail::Describe(typeName)
                 : !type                  ? "unknown data asset type \"" + typeName.get<std::string>() + "\""
                 : !type->IsA(*assetType) ? type->name + " is not a data asset type"
                                          : type->name + " cannot be made (it is abstract)"}};
    std::unique_ptr<Object> made = type->factory();
    // The IsA test above is what allows the static_cast; ownership passes from the factory's
    // pointer to the entry.
    entry.asset.reset(static_cast<DataAsset*>(made.release()));
    entry.asset->SetName(LastSegment(path));
    // Set before any field is read, so that a file referring back to this one gets this object.
    loading_.back().object = entry.asset.get();

    ContentReader reader(file, Application::contentDirectory());
    detail::ReadFields(*entry.asset, *type, value, reader, {"$type"});
    // Validate sees only assets whose fields were all read without a problem.
    if (reader.problems().empty())
        if (std::string problem = entry.asset->Validate(); !problem.empty()) reader.Error(problem);
    entry.deferred = reader.deferred();
    return reader.problems();
}

std::vector<LoadProblem> ResourceCache::BuildPrefab(const std::string& path, const std::string& file,
                                                    const nlohmann::json& value, Entry& entry) {
    // The holder stays inactive for good: the template root keeps its own active flag, and nothing of
    // a template ever wakes.
    GameObject* holder = GameObject::Create(path, templates_);
    holder->SetActive(false);

    ContentReader reader(file, Application::contentDirectory());
    TreeBuilder builder(reader);
    GameObject* root = builder.Create(value, &holder->transform(), nullptr, LastSegment(path));
    if (root) {
        // Recorded after the tree exists and before its fields are read, so a field naming this
        // same prefab resolves to its root.
        loading_.back().object = root;
        reader.SetTree({root}, true);
        builder.ReadFields();
    }
    std::vector<LoadProblem> problems = reader.problems();
    // An empty list means success to LoadFile, so a missing root must not leave without a problem.
    if (!root && problems.empty()) problems.push_back({file, {}, "the prefab could not be made"});
    if (!problems.empty()) {
        // The tree hangs under the holder, so destroying the holder is the only cleanup done here.
        DestroyImmediate(holder);
        return problems;
    }
    entry.holder = holder;
    entry.root = root;
    entry.deferred = reader.deferred();
    return {};
}

} // namespace engine
