/*
 * Wraps the loading of the home scene in one shared function.
 */
#include "screens/popups/HomeScene.h"

#include "engine/core/SceneManager.h"

namespace floatfall {

void LoadHomeScene() {
    engine::SceneManager::LoadScene(HomeSceneIndex);
}

} // namespace floatfall
