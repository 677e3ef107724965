// Writes the game's generated pictures into content/sprites/ with a manifest the engine reads
// (9-slice borders, which pictures are stand-ins) and a README. Same input, same bytes.
#include "tools/pictures/AppIcon.h"
#include "tools/pictures/Pictures.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace {

/// Names of the characters in the game data, in order: every "name" of the objects in its
/// character lists (any list of objects that carry a "name"). Empty when the file is missing.
std::vector<std::string> CharacterNames(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path);
    if (!in) return names;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return names;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& v,
                                                                              const std::string& key) {
        if (v.is_array()) {
            const bool characters = key.find("haracter") != std::string::npos;
            for (const auto& item : v) {
                if (characters && item.is_object() && item.contains("name") && item["name"].is_string())
                    names.push_back(item["name"].get<std::string>());
                else
                    walk(item, "");
            }
        } else if (v.is_object()) {
            for (const auto& [k, child] : v.items())
                walk(child, k);
        }
    };
    walk(doc, "");
    return names;
}

/// Entries of the manifest already in `out` that were rendered elsewhere (tools/portraits) and whose
/// picture is present: the generator keeps them as they are instead of drawing a stand-in.
std::map<std::string, nlohmann::ordered_json> RenderedEntries(const std::filesystem::path& out) {
    std::map<std::string, nlohmann::ordered_json> kept;
    std::ifstream in(out / "manifest.json");
    if (!in) return kept;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
        return kept;
    for (const auto& [path, entry] : doc["sprites"].items()) {
        const bool rendered = entry.is_object() && entry.contains("rendered") && entry["rendered"] == true &&
                              entry.contains("width") && entry["width"].is_number_integer() &&
                              entry.contains("height") && entry["height"].is_number_integer() &&
                              entry.contains("description") && entry["description"].is_string();
        if (rendered && path.rfind("sprites/", 0) == 0 &&
            std::filesystem::is_regular_file(out / (path.substr(8) + ".png")))
            kept[path] = entry;
    }
    return kept;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "content/sprites";
    std::string gameResource = "content/resources/GameResource.json";
    int minimumPortraits = 11;
    CLI::App cli{"Writes the generated pictures of the game."};
    cli.add_option("--out", out, "Folder to write into (content/sprites)");
    cli.add_option("--game-resource", gameResource, "Game data whose characters get portraits");
    cli.add_option("--portraits", minimumPortraits,
                   "Portraits to make when the game data names fewer characters");
    std::string icons;
    cli.add_option("--icons", icons, "Also write the launcher icon into this hicolor icon folder");
    CLI11_PARSE(cli, argc, argv);

    std::vector<std::string> names = CharacterNames(gameResource);
    while (static_cast<int>(names.size()) < minimumPortraits)
        names.emplace_back();

    std::vector<pictures::PictureSpec> specs = pictures::InterfacePictures();
    for (auto& p : pictures::ArenaBadges())
        specs.push_back(std::move(p));
    for (auto& p : pictures::PortraitPictures(names))
        specs.push_back(std::move(p));

    std::filesystem::create_directories(std::filesystem::path(out) / "portraits");
    nlohmann::ordered_json manifest;
    manifest["generator"] = "tools/pictures (./dev pictures)";
    std::string readme =
        "# Generated pictures\n\nWritten by `./dev pictures` (tools/pictures); do not edit by hand.\n"
        "Content names a picture by its path without extension, e.g. `\"sprite\": \"sprites/coin\"`.\n"
        "Borders are the 9-slice insets in pixels (left, bottom, right, top) that `Image` type "
        "`Sliced` uses.\n\n| sprite | size | border | what |\n|---|---|---|---|\n";
    const std::map<std::string, nlohmann::ordered_json> rendered = RenderedEntries(out);
    int failures = 0;
    int drawn = 0;
    bool anyPlaceholder = false;
    for (const pictures::PictureSpec& picture : specs) {
        if (auto kept = rendered.find("sprites/" + picture.name); kept != rendered.end()) {
            const nlohmann::ordered_json& entry = kept->second;
            manifest["sprites"][kept->first] = entry;
            readme += "| `" + kept->first + "` | " + std::to_string(entry["width"].get<int>()) + "×" +
                      std::to_string(entry["height"].get<int>()) + " | — | " +
                      entry["description"].get<std::string>() + " |\n";
            continue;
        }
        anyPlaceholder = anyPlaceholder || picture.placeholder;
        pictures::Raster raster(picture.width, picture.height);
        picture.draw(raster);
        const std::string file = (std::filesystem::path(out) / (picture.name + ".png")).string();
        if (!raster.Save(file)) {
            std::cerr << "cannot write " << file << "\n";
            ++failures;
            continue;
        }
        ++drawn;
        nlohmann::ordered_json entry;
        entry["width"] = picture.width;
        entry["height"] = picture.height;
        entry["border"] = picture.border;
        entry["placeholder"] = picture.placeholder;
        entry["description"] = picture.description;
        manifest["sprites"]["sprites/" + picture.name] = entry;
        const bool sliced = picture.border != std::array<int, 4>{0, 0, 0, 0};
        readme +=
            "| `sprites/" + picture.name + "` | " + std::to_string(picture.width) + "×" +
            std::to_string(picture.height) + " | " +
            (sliced ? std::to_string(picture.border[0]) + ", " + std::to_string(picture.border[1]) + ", " +
                          std::to_string(picture.border[2]) + ", " + std::to_string(picture.border[3])
                    : "—") +
            " | " + picture.description + (picture.placeholder ? " — **placeholder**" : "") + " |\n";
    }
    if (anyPlaceholder)
        readme +=
            "\nPictures marked placeholder are stand-ins (a faceless figure with a question mark and a red "
            "TEMP corner tag) until real character art exists; `Sprite::placeholder()` reports them too.\n";
    if (!rendered.empty())
        readme +=
            "\nPortraits rendered from the characters' models are drawn by `./dev portraits` "
            "(tools/portraits) with the game's renderer; this generator keeps them and their entries.\n";
    std::ofstream(std::filesystem::path(out) / "manifest.json") << manifest.dump(2) << "\n";
    std::ofstream(std::filesystem::path(out) / "README.md") << readme;
    if (!icons.empty()) {
        for (const std::string& file : pictures::WriteAppIcons(icons)) {
            std::cerr << "cannot write " << file << "\n";
            ++failures;
        }
    }
    std::cout << "pictures: wrote " << drawn << " pictures to " << out;
    if (!rendered.empty()) std::cout << " and kept " << rendered.size() << " rendered ones";
    std::cout << "\n";
    return failures == 0 ? 0 : 1;
}
