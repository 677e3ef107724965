#include "app/StartScenes.h"

#include "app/DemoScene.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <filesystem>

namespace floatfall {

namespace {
bool SceneFileExists(const char* name) {
    return std::filesystem::exists(std::filesystem::path(engine::Application::contentDirectory()) / "scenes" /
                                   (std::string(name) + ".json"));
}
} // namespace

int RegisterStartScenes(bool demo) {
    if (!demo && SceneFileExists("Match")) engine::RegisterSceneFile(1, "Match");
    if (!demo && SceneFileExists("Home")) {
        engine::RegisterSceneFile(0, "Home");
        return 0;
    }
    if (!demo && SceneFileExists("Match")) {
        engine::Log::Info("the content has no home scene yet: starting in the match scene");
        return 1;
    }
    if (!demo) engine::Log::Info("the content has no home scene yet: starting in the demo scene");
    engine::SceneManager::RegisterScene(0, "Demo", BuildDemoScene);
    return 0;
}

} // namespace floatfall
