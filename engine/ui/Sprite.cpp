#include "engine/ui/Sprite.h"

#include "engine/content/ContentPath.h"
#include "engine/core/Application.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {

namespace {

// The transparent comparator lets Load search with a string_view without first building a string.
std::map<std::string, std::shared_ptr<SpriteData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<SpriteData>, std::less<>> cache;
    return cache;
}

/// content/sprites/manifest.json: {"sprites/panel": {"border": [l, b, r, t], "placeholder": false}}.
struct ManifestEntry {
    Vector4 border{0.f};
    bool placeholder = false;
};

/// The manifest's entries; problems are logged, or collected in `problems` when given.
std::map<std::string, ManifestEntry> ReadManifest(const std::string& contentDir,
                                                  std::vector<std::string>* problems = nullptr) {
    auto report = [&](const std::string& problem) {
        if (problems)
            problems->push_back(contentDir + "/" + problem);
        else
            Log::Error(problem);
    };
    std::map<std::string, ManifestEntry> out;
    std::ifstream in(contentDir + "/sprites/manifest.json");
    if (!in) {
        // A missing manifest is passed over in silence during normal loading and counts as a
        // problem only when problems are collected.
        if (problems) report("sprites/manifest.json: file not found");
        return out;
    }
    // With exceptions turned off, a syntax error yields a discarded value, tested below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        report("sprites/manifest.json: expected {\"sprites\": {...}}");
        return out;
    }
    for (const auto& [path, entry] : doc["sprites"].items()) {
        ManifestEntry e;
        // A malformed entry is reported and read as "no border, not a stand-in".
        const bool borderOk = entry.is_object() && entry.contains("border") && entry["border"].is_array() &&
                              entry["border"].size() == 4 &&
                              std::all_of(entry["border"].begin(), entry["border"].end(),
                                          [](const nlohmann::json& v) { return v.is_number(); });
        // The border is taken whole or not at all: a list of three numbers leaves all four sides
        // at 0.
        if (borderOk)
            for (int i = 0; i < 4; ++i)
                e.border[i] = entry["border"][static_cast<std::size_t>(i)].get<float>();
        else
            report("sprites/manifest.json: /sprites/" + path +
                   ": needs \"border\": [left, bottom, right, top]");
        // Checked apart from the border, so an entry with a bad border still keeps its flag. A
        // value that is not a boolean leaves it false without a report.
        if (entry.is_object() && entry.contains("placeholder") && entry["placeholder"].is_boolean())
            e.placeholder = entry["placeholder"].get<bool>();
        out[path] = e;
    }
    return out;
}

struct Manifest {
    std::string directory;
    bool read = false;
    std::map<std::string, ManifestEntry> entries;
};

Manifest& LoadedManifest() {
    static Manifest manifest;
    return manifest;
}

// The pointer leads into the remembered map and lasts only until that is replaced or cleared, so
// LoadFile copies the values at once.
const ManifestEntry* FindInManifest(const std::string& contentDir, const std::string& path) {
    Manifest& m = LoadedManifest();
    if (!m.read || m.directory != contentDir) {
        m.directory = contentDir;
        m.entries = ReadManifest(contentDir);
        m.read = true;
    }
    auto it = m.entries.find(path);
    return it == m.entries.end() ? nullptr : &it->second;
}

/// Reads the file's header; the pixels wait for the texture (SpriteTexture.cpp).
std::shared_ptr<SpriteData> LoadFile(const std::string& contentDir, const std::string& path,
                                     const std::string& file) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.c_str(), &w, &h, &channels)) {
        Log::Error("Sprite \"" + path + "\": cannot read " + file + " (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto data = std::make_shared<SpriteData>();
    data->path = path;
    data->width = w;
    data->height = h;
    data->file = file;
    if (const ManifestEntry* e = FindInManifest(contentDir, path)) {
        data->border = e->border;
        data->placeholder = e->placeholder;
    }
    return data;
}

} // namespace

// Reads the file anew and leaves the remembered manifest untouched.
std::vector<std::string> Sprite::CheckManifest(const std::string& contentDirectory) {
    std::vector<std::string> problems;
    ReadManifest(contentDirectory, &problems);
    return problems;
}

Sprite Sprite::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return Sprite(it->second);
    const std::string key(path);
    if (!IsSafeContentPath(key)) {
        Log::Error("Sprite \"" + key + "\" is not a path inside the content folder");
        return {};
    }
    std::string file = Application::contentDirectory() + "/" + key;
    // For "sprites/coin" no file has that bare name, so "sprites/coin.png" is tried; a path that
    // already names a file is used as it stands.
    if (!std::filesystem::is_regular_file(file)) file += ".png";
    auto data = LoadFile(Application::contentDirectory(), key, file);
    // Failures are not cached, so a later call tries the file again.
    if (!data) return {};
    cache[key] = data;
    return Sprite(data);
}

// The picture stays out of the cache: Load does not find it by this path, and two calls with the
// same path give unequal handles. The pixel count is not checked against width and height, so the
// caller must make them agree.
Sprite Sprite::FromPixels(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
                          Vector4 border) {
    auto data = std::make_shared<SpriteData>();
    data->path = std::move(path);
    data->width = width;
    data->height = height;
    data->pixels = std::move(rgba);
    data->border = border;
    return Sprite(data);
}

// Handles still held keep their records alive, but loading the same path again makes a new record
// that compares unequal to them.
void Sprite::ClearCache() {
    Cache().clear();
    LoadedManifest() = Manifest{};
}

const std::string& Sprite::path() const {
    // Gives an empty handle something lasting to return a reference to.
    static const std::string none;
    return data_ ? data_->path : none;
}

void FieldTraits<Sprite>::Read(const nlohmann::json& v, Sprite& d, FieldReader& r) {
    if (v.is_null()) {
        d = Sprite();
        return;
    }
    auto file = ReadContentFile(v, r, {".png"});
    // On this and the other failure below, the field keeps the value it had.
    if (!file) return;
    if (auto it = Cache().find(file->path); it != Cache().end()) {
        d = Sprite::Load(file->path);
        return;
    }
    // Uses the reader's directory, which may differ from the Application's.
    auto data = LoadFile(r.contentDirectory(), file->path, file->filePath);
    if (!data) {
        r.Error("\"" + file->path + "\" is not a readable PNG");
        return;
    }
    // Stored first so that the Load below finds it here and does not search the Application's
    // directory.
    Cache()[file->path] = data;
    d = Sprite::Load(file->path);
}

nlohmann::json FieldTraits<Sprite>::Write(const Sprite& s, FieldWriter&) {
    // An empty handle becomes null, which Read turns back into an empty handle.
    if (!s) return nullptr;
    return s.path();
}

const FieldCodec& FieldTraits<Sprite>::Codec() {
    return detail::CodecOf<Sprite>();
}

} // namespace engine
