// Renders every character's skin with the game's renderer into a square portrait PNG under
// <out>/portraits/, at the path the game data's icon field names, and marks them in the picture
// manifest as rendered. Fixed frame time and seed: the same content gives the same files.
#include "tools/portraits/PortraitManifest.h"
#include "tools/portraits/PortraitStudio.h"

#include "engine/content/JsonFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

/// A character of the game data: the fields a portrait needs.
struct CharacterEntry {
    // Used only in messages and in the manifest's description, so it may be empty.
    std::string name;
    std::string icon;  // "sprites/portraits/character_01"
    // Resource path of the prefab that main loads and hands to the studio; ReadCharacters rejects
    // an entry without one.
    std::string model; // "Prefabs/Characters/Bean/Bean"
};

/// The text field `key` of `object`; empty when it is missing or not a text.
std::string Text(const nlohmann::json& object, const char* key) {
    // The key is checked first because operator[] on a const json object requires it to exist. A
    // value of another type, such as the number 5, also reads as empty.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

/// Read from the file rather than through the loaded asset, which refuses to load while a
/// portrait it names is missing: exactly when this tool is needed.
engine::LoadResult<std::vector<CharacterEntry>> ReadCharacters(const std::string& file) {
    engine::LoadResult<nlohmann::json> doc = engine::JsonFile::Read(file, file);
    engine::LoadResult<std::vector<CharacterEntry>> characters;
    if (!doc.ok()) {
        // Passes on why the read failed and whether the file was missing, so the caller can report
        // the original cause.
        characters.problems = std::move(doc.problems);
        characters.missing = doc.missing;
        return characters;
    }
    if (!doc.value.is_object() || !doc.value.contains("characterDatas") ||
        !doc.value["characterDatas"].is_array()) {
        characters.problems.push_back({file, {}, "expected an object with a \"characterDatas\" list"});
        return characters;
    }
    const nlohmann::json& list = doc.value["characterDatas"];
    // Goes through the whole list even after a bad entry, so one run reports every character that
    // needs mending.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& c = list[i];
        CharacterEntry e;
        if (c.is_object()) {
            e.name = Text(c, "name");
            e.icon = Text(c, "icon");
            // The prefab sits one level down, as {"model": {"prefab": "..."}}. A model that is not
            // an object leaves the field empty, and the check below then rejects the entry.
            if (c.contains("model")) e.model = Text(c["model"], "prefab");
        }
        // The icon later becomes a file path under the output folder. The prefix must be there
        // because main cuts it off by length, and ".." is refused so the path cannot climb out:
        // "sprites/../x" is a problem, "sprites/portraits/x" is not. An element that is not an
        // object fails here too, as its fields stayed empty.
        if (e.icon.rfind("sprites/", 0) != 0 || e.icon.find("..") != std::string::npos || e.model.empty())
            characters.problems.push_back(
                {file, "/characterDatas/" + std::to_string(i),
                 "character \"" + e.name + "\" needs an icon under sprites/ and a model prefab"});
        else
            characters.value.push_back(std::move(e));
    }
    return characters;
}

/// A machine without a display still gets a real GL context, with no X server.
void ChooseVideoDriver() {
    // A driver already chosen in the environment wins. Otherwise an empty display variable counts
    // the same as an unset one, and the offscreen driver is picked only when both are so.
    if (std::getenv("SDL_VIDEODRIVER")) return;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

/// The centred square of `size` pixels out of a larger frame (a high-DPI drawable).
std::vector<std::uint8_t> CropCentre(const std::vector<std::uint8_t>& rgba, int width, int height, int size) {
    // Needs a frame at least `size` wide and high, which main checks first; a smaller one would
    // give negative offsets. The cast makes the whole product std::size_t.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    // For a 512 by 512 frame and size 256 both offsets are 128, so the first copied row starts at
    // byte (128 * 512 + 128) * 4 = 262656. An odd surplus leaves its extra pixel on the right or
    // bottom.
    const int x0 = (width - size) / 2;
    const int y0 = (height - size) / 2;
    for (int y = 0; y < size; ++y)
        std::copy_n(rgba.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * width + x0) * 4, size * 4,
                    out.begin() + static_cast<std::ptrdiff_t>(y) * size * 4);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string contentDir = FLOATFALL_CONTENT_DIR;
    std::string out;
    int size = 256;
    portraits::StudioDesc studio;
    CLI::App cli{"Renders the characters' portraits from their models."};
    cli.add_option("--content-dir", contentDir, "Content whose characters are drawn")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--out", out, "Folder to write into (default: the content's sprites folder)");
    cli.add_option("--size", size, "Width and height of a portrait in pixels")->check(CLI::Range(16, 2048));
    cli.add_option("--frames", studio.frames, "Frames of the idle pose before the picture")
        ->check(CLI::Range(1, 600));
    CLI11_PARSE(cli, argc, argv);
    // Filled in only after parsing, because the default depends on --content-dir.
    if (out.empty()) out = contentDir + "/sprites";

    const engine::LoadResult<std::vector<CharacterEntry>> read =
        ReadCharacters(contentDir + "/resources/GameResource.json");
    // Bad game data ends the run here, before a window is opened or a picture is written.
    if (!read.ok()) {
        for (const std::string& problem : read.Errors())
            std::cerr << "portraits: " << problem << "\n";
        return 1;
    }
    const std::vector<CharacterEntry>& characters = read.value;

    // Has to come before Window::Create, since the environment variable must be set by the time
    // SDL picks its video driver.
    ChooseVideoDriver();
    engine::Application::SetContentDirectory(contentDir);
    engine::Application::SetHeadless(false);
    engine::Application::SetTargetFrameRate(-1);
    // Seeded once for the whole run, not again for each character.
    engine::Random::InitState(20240601u);
    engine::WindowDesc window;
    window.title = "Floatfall portraits";
    window.width = size;
    window.height = size;
    window.resizable = false;
    window.highDpi = false;
    window.vsync = false;
    if (!engine::Window::Create(window)) {
        std::cerr << "portraits: no window with an OpenGL context (see the log above)\n";
        return 1;
    }
    // The scene registers with nothing in it; the studio's constructor adds the camera and light.
    // It must be loaded before GetActiveScene is asked for it, and the studio keeps a reference to
    // it.
    engine::SceneManager::RegisterScene(0, "Portraits", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneImmediate(0);
    portraits::PortraitStudio portraitStudio(engine::SceneManager::GetActiveScene(), studio);

    std::vector<portraits::PortraitEntry> written;
    int failures = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CharacterEntry& c = characters[i];
        const engine::GameObject* skin = engine::Resources::Load<engine::GameObject>(c.model);
        // A character that fails is counted and skipped, so the others still get their portraits;
        // the count decides the exit code at the end.
        if (!skin) {
            std::cerr << "portraits: " << c.name << ": cannot load " << c.model << "\n";
            ++failures;
            continue;
        }
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba = portraitStudio.Render(*skin, width, height);
        // Rejects a failed read, which comes back empty, and a frame too small for CropCentre to
        // cut the square from.
        if (rgba.empty() || width < size || height < size) {
            std::cerr << "portraits: " << c.name << ": the frame could not be read\n";
            ++failures;
            continue;
        }
        if (width != size || height != size) rgba = CropCentre(rgba, width, height, size);
        // The icon's "sprites/" stands for the output folder itself: with out "content/sprites",
        // "sprites/portraits/character_01" becomes content/sprites/portraits/character_01.png.
        const std::filesystem::path file =
            std::filesystem::path(out) / (c.icon.substr(std::string("sprites/").size()) + ".png");
        std::filesystem::create_directories(file.parent_path());
        if (!engine::Screenshot::WritePng(file.string(), rgba, size, size)) {
            ++failures;
            continue;
        }
        // Reached only once the PNG is saved, so the manifest gains no entry for a picture that
        // failed. The description counts from 1, unlike the list positions in ReadCharacters'
        // messages.
        written.push_back(
            {c.icon,
             "portrait of character " + std::to_string(i + 1) + " (" + c.name + "), rendered from its model",
             size, size});
    }

    // Comes after the last Render, as the studio still holds a scene reference and a camera
    // pointer that must not be used from here on.
    engine::Engine::Reset();
    engine::Window::Destroy();
    std::string error;
    // Runs even when some characters failed, so the portraits that were saved are still listed;
    // the exit code reports the failures.
    if (!portraits::UpdateManifest((std::filesystem::path(out) / "manifest.json").string(), written, error)) {
        std::cerr << "portraits: " << error << "\n";
        return 1;
    }
    std::cout << "portraits: wrote " << written.size() << " portraits to " << out << "\n";
    return failures == 0 ? 0 : 1;
}
