/*
 * Decides which scenes exist under which build index and which one the game starts in, going by
 * the scene files found in the content folder.
 */
#include "app/StartScenes.h"

#include "app/DemoScene.h"
#include "app/FreshMatch.h"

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

void RegisterMatchScene() {
    engine::SceneManager::RegisterScene(MatchSceneIndex, "Match", [](engine::Scene& scene) {
        // Part of the builder, so it runs on every load of the match, and before the file's
        // objects are created.
        ForgetWhatCameBefore();
        for (const engine::LoadProblem& p : engine::LoadSceneFile(scene, "Match").problems)
            engine::Log::Error(std::string_view(p.Text()));
    });
}

int RegisterStartScenes(bool demo, bool startInMatch) {
    if (!demo) {
        const bool home = SceneFileExists("Home");
        const bool match = SceneFileExists("Match");
        if (home) engine::RegisterSceneFile(0, "Home");
        if (match) RegisterMatchScene();
        // With both files the start is 0, or 1 if startInMatch is set; a match file alone gives 1,
        // and a home file alone gives 0 even when startInMatch is set.
        if (match && (startInMatch || !home)) return MatchSceneIndex;
        if (home) return 0;
        engine::Log::Info("the content has no scenes: starting in the demo scene");
    }
    engine::SceneManager::RegisterScene(0, "Demo", BuildDemoScene);
    return 0;
}

} // namespace floatfall
