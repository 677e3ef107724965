#include "app/StartScenes.h"

#include "screens/popups/HomeScene.h"

#include "engine/content/ContentCheck.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <string>
#include <vector>

namespace floatfall {

namespace {

// What Floatfall cannot start without, and the files it reads besides the resources.
[[maybe_unused]] const bool required = engine::AddContentRule(
    engine::RequireResources({"GameResource", "SoundManager", "DailyRewards", "AdsResource", "IDResource"}));

// The scenes by the build index the game loads them with: without them the game starts in the
// demo scene or fails at the first scene load, with nothing to say why.
[[maybe_unused]] const bool scenes = engine::AddContentRule(engine::CheckFileWith([](const std::string& dir) {
    const struct {
        int index;
        const char* name;
        const char* role;
    } needed[] = {{HomeSceneIndex, "Home", "the home screen"}, {MatchSceneIndex, "Match", "the match"}};
    std::vector<std::string> problems;
    for (const auto& scene : needed) {
        const std::string file = dir + "/scenes/" + scene.name + ".json";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            problems.push_back(file + ": file not found (scene " + std::to_string(scene.index) + ", " +
                               scene.role + "; the game cannot start without it)");
    }
    return problems;
}));

[[maybe_unused]] const bool physics =
    engine::AddContentRule(engine::CheckFileWith([](const std::string& dir) {
        std::vector<std::string> problems;
        engine::PhysicsSettings::Load(dir + "/settings/Physics.json", &problems);
        return problems;
    }));

[[maybe_unused]] const bool sprites = engine::AddContentRule(
    engine::CheckFileWith([](const std::string& dir) { return engine::Sprite::CheckManifest(dir); }));

} // namespace

} // namespace floatfall
