#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Fills a freshly made scene with its objects (code, or the content loader for scene files).
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    /// Makes `buildIndex` loadable; a later registration for the same index replaces it.
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    static bool IsRegistered(int buildIndex);
    /// Replaces the active scene at the end of this frame. Unknown indices are logged and ignored.
    static void LoadScene(int buildIndex);
    /// Replaces the active scene now (start-up, tests). Not to be called during a frame's callbacks.
    static void LoadSceneImmediate(int buildIndex);
    static Scene& GetActiveScene();
    /// Objects marked to survive scene loads live here.
    static Scene& persistentScene();
    /// The active scene and the persistent scene.
    static std::vector<Scene*> loadedScenes();
    /// Loads the scene requested by LoadScene, if any (the frame loop's last step).
    static void ProcessPendingLoad();
    static bool loadPending() { return pending_ >= 0; }
    /// A scene is being torn down: its objects are being disabled and destroyed.
    static bool unloading() { return unloading_; }
    /// Destroys every scene and forgets pending loads; registrations stay (engine reset).
    static void UnloadAll();

    /// Told of every scene load: before the old scene is torn down, and once it is gone, before
    /// the new one is built (a recording of a scene ends and begins exactly there).
    struct LoadObserver {
        std::function<void(int leavingIndex)> beforeUnload;
        std::function<void(int buildIndex)> beforeBuild;
    };
    /// One observer at a time; an empty one stops observing.
    static void SetLoadObserver(LoadObserver observer);

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    static std::vector<Entry>& Registry();
    static inline std::unique_ptr<Scene> active_;
    static inline std::unique_ptr<Scene> persistent_;
    static inline int pending_ = -1;
    static inline bool unloading_ = false;
    static inline LoadObserver observer_;
};

} // namespace engine
