/*
 * Turns a material path into a shared material and keeps the answer in one process-wide map. A
 * lookup tries the map, then checks the path, then tries a JSON file under the content folder,
 * then the built-in materials; only successes are stored. The field traits at the end use the same
 * map both ways: a path in content becomes a material, and a library material is written back as
 * its path. The mutex is held around map access but not while a file is read.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/content/ContentPath.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldJson.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Library {
    std::mutex mutex;
    // The transparent comparison lets `find` take a string_view without building a string first.
    std::map<std::string, MaterialHandle, std::less<>> materials;
};

Library& TheLibrary() {
    // Built on first use, so a static initialiser in another file may register a material before
    // this file's own statics exist.
    static Library library;
    return library;
}

/// Material files are content: like every loaded resource they are read afresh after an engine reset
/// (a test may point the content folder elsewhere). Renderers keep the materials they hold.
class MaterialLibraryReset final : public EngineSystem {
public:
    MaterialLibraryReset() { Engine::AddSystem(this, 0); }
    ~MaterialLibraryReset() override { Engine::RemoveSystem(this); }
    void OnReset() override { MaterialLibrary::Clear(); }
};
MaterialLibraryReset resetOnEngineReset;

// Makes a new object on each call; sharing comes from the callers, which keep the result. Null
// means the path has no built-in.
std::shared_ptr<Material> BuiltIn(std::string_view path) {
    if (path == "materials/Default") return std::make_shared<Material>("Default", Color(1.f));
    if (path == "materials/Water") {
        auto m = std::make_shared<Material>("Water", Color(0.12f, 0.45f, 0.78f, 1.f), ShaderKind::Water);
        m->secondaryColor = Color(0.35f, 0.68f, 0.92f, 1.f);
        return m;
    }
    if (path == "materials/Sky") {
        auto m = std::make_shared<Material>("Sky", Color(0.33f, 0.6f, 0.95f, 1.f), ShaderKind::Sky);
        m->secondaryColor = Color(0.82f, 0.9f, 1.f, 1.f);
        return m;
    }
    if (path == "materials/Particle") {
        auto m = std::make_shared<Material>("Particle", Color(1.f), ShaderKind::Unlit);
        m->transparent = true;
        return m;
    }
    return nullptr;
}

/// Reads the fields of one material file; there is nothing to refer to inside it.
class MaterialFileReader final : public FieldReader {
public:
    explicit MaterialFileReader(std::string file) : file_(std::move(file)) {}

    void Error(const std::string& problem) override {
        std::string where;
        // Joins the open segments, so "a" then "b" reads "/a/b"; an error outside them has an
        // empty location.
        for (const auto& segment : path_)
            where += "/" + segment;
        problems.push_back({file_, std::move(where), problem});
    }
    void Push(std::string segment) override { path_.push_back(std::move(segment)); }
    void Pop() override { path_.pop_back(); }
    Object* ResolveReference(const nlohmann::json&) override {
        Error("a material cannot refer to objects");
        return nullptr;
    }
    std::vector<LoadProblem> problems;

private:
    std::string file_;
    std::vector<std::string> path_;
};

LoadResult<MaterialHandle> LoadFile(const std::filesystem::path& file, std::string_view path) {
    std::ifstream in(file);
    // With exceptions off, malformed text or a file that did not open gives a discarded value
    // instead of a throw.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return {nullptr, {{file.string(), {}, "not valid JSON"}}};
    auto material = std::make_shared<Material>();
    // The last part of the path is the name: "materials/Water" is called "Water".
    material->SetName(std::filesystem::path(path).filename().string());
    MaterialFileReader reader(file.string());
    detail::ReadFields(*material, *TypeRegistry::Find(typeid(Material)), json, reader, {"$type"});
    // One bad field rejects the whole file, so a half-read material never reaches the map.
    if (!reader.problems.empty()) return {nullptr, std::move(reader.problems)};
    return {material};
}

} // namespace

LoadResult<MaterialHandle> MaterialLibrary::Load(std::string_view path) {
    return Load(path, Application::contentDirectory());
}

LoadResult<MaterialHandle> MaterialLibrary::Load(std::string_view path, const std::string& contentDirectory) {
    Library& lib = TheLibrary();
    {
        std::lock_guard lock(lib.mutex);
        // The key is the path alone: once an answer is kept, it is returned whatever
        // `contentDirectory` says, until Clear.
        if (auto it = lib.materials.find(path); it != lib.materials.end()) return {it->second};
    }
    // Comes after the map lookup, so a registered name need not be a valid file path, but before
    // the path is joined to the folder.
    if (!IsSafeContentPath(path))
        return {nullptr, {{{}, {}, "material path \"" + std::string(path) + "\" leaves the content folder"}}};
    const std::filesystem::path file =
        std::filesystem::path(contentDirectory) / (std::string(path) + ".json");
    LoadResult<MaterialHandle> result;
    std::error_code ec;
    // An existing file wins over the built-in of the same path even when it fails to load: its
    // problems are returned and the built-in is not tried.
    if (std::filesystem::exists(file, ec)) {
        result = LoadFile(file, path);
    } else if (auto builtIn = BuiltIn(path)) {
        result.value = std::move(builtIn);
    } else {
        result.problems.push_back(
            {{},
             {},
             "no material \"" + std::string(path) + "\" (no file " + file.string() + " and no built-in)"});
    }
    // Failures are not kept, so a file added later is found by the next call.
    if (result.ok()) {
        std::lock_guard lock(lib.mutex);
        lib.materials.emplace(std::string(path), result.value);
    }
    return result;
}

void MaterialLibrary::Register(std::string path, MaterialHandle material) {
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    // Assignment replaces an earlier entry, while renderers that hold the old material keep it.
    lib.materials[std::move(path)] = std::move(material);
}

const MaterialHandle& MaterialLibrary::Default() {
    // A separate object from the one Load keeps for the same path, so Clear and Register do not
    // affect it.
    static const MaterialHandle fallback = BuiltIn("materials/Default");
    return fallback;
}

void MaterialLibrary::Clear() {
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    lib.materials.clear();
}

void FieldTraits<MaterialHandle>::Read(const nlohmann::json& v, MaterialHandle& d, FieldReader& r) {
    if (v.is_null()) {
        d = nullptr;
        return;
    }
    if (!v.is_string()) {
        r.Error("expected a material path, found " + detail::Describe(v));
        return;
    }
    LoadResult<MaterialHandle> result = MaterialLibrary::Load(v.get<std::string>(), r.contentDirectory());
    if (!result.ok()) {
        // Only the first problem is passed on, and `d` keeps its former material.
        r.Error(result.problems.front().Text());
        return;
    }
    d = std::move(result.value);
}

nlohmann::json FieldTraits<MaterialHandle>::Write(const MaterialHandle& s, FieldWriter&) {
    if (!s) return nullptr;
    // Only library materials have a path; a renderer's own copy has none and is written as null.
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    // Matches by identity, not by equal settings. A material registered under two paths is written
    // with the one that sorts first.
    for (const auto& [path, material] : lib.materials)
        if (material == s) return path;
    return nullptr;
}

const FieldCodec& FieldTraits<MaterialHandle>::Codec() {
    return detail::CodecOf<MaterialHandle>();
}

} // namespace engine
