/*
 * Keeps a registry of scene builders and swaps the active scene on request, beside a persistent
 * scene that loads leave alone. LoadScene only notes an index; ProcessPendingLoad later hands it
 * to LoadSceneImmediate, which empties the old scene and builds the new one. All state is static,
 * so every caller shares it.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

#include <utility>

namespace engine {

std::vector<SceneManager::Entry>& SceneManager::Registry() {
    // Made on first use, so registrations from other files' static initialisers work in any order.
    static std::vector<Entry> registry;
    return registry;
}

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) {
        Log::Error("scene \"{}\" registered with negative build index {}", name, buildIndex);
        return;
    }
    auto& r = Registry();
    // Registering index 3 first makes four entries; 0 to 2 have no builder, so they count in the
    // total but IsRegistered refuses them.
    if (static_cast<int>(r.size()) <= buildIndex) r.resize(buildIndex + 1);
    r[buildIndex] = {std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Registry().size());
}

bool SceneManager::IsRegistered(int buildIndex) {
    return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings() &&
           static_cast<bool>(Registry()[buildIndex].builder);
}

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene with build index {} cannot be loaded: it is not in the build", buildIndex);
        return;
    }
    // The last valid request in a frame wins; a refused one leaves an earlier request standing.
    pending_ = buildIndex;
}

void SceneManager::LoadSceneImmediate(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene with build index {} cannot be loaded: it is not in the build", buildIndex);
        return;
    }
    // Cleared before any callback runs, so a LoadScene made during teardown or building is kept
    // for the next ProcessPendingLoad.
    pending_ = -1;
    // The old scene is torn down completely before the new one starts to exist.
    if (active_) {
        if (observer_.beforeUnload) observer_.beforeUnload(active_->buildIndex());
        unloading_ = true;
        active_->DestroyAll();
        unloading_ = false;
    }
    const Entry& entry = Registry()[buildIndex];
    if (observer_.beforeBuild) observer_.beforeBuild(buildIndex);
    // Set before the builder runs, so GetActiveScene already returns the new scene inside it.
    active_ = std::make_unique<Scene>(buildIndex, entry.name);
    entry.builder(*active_);
}

Scene& SceneManager::GetActiveScene() {
    if (!active_) active_ = std::make_unique<Scene>(-1, "Untitled");
    return *active_;
}

Scene& SceneManager::persistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    return *persistent_;
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out{&GetActiveScene()};
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

void SceneManager::ProcessPendingLoad() {
    if (pending_ < 0) return;
    LoadSceneImmediate(pending_);
}

void SceneManager::SetLoadObserver(LoadObserver observer) {
    observer_ = std::move(observer);
}

void SceneManager::UnloadAll() {
    pending_ = -1;
    // Both scenes are emptied before either is freed, so teardown callbacks can still reach them.
    if (active_) active_->DestroyAll();
    if (persistent_) persistent_->DestroyAll();
    active_.reset();
    persistent_.reset();
}

} // namespace engine
