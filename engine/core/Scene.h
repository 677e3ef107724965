#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A set of root game objects, loaded and unloaded as a whole.
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// -1 for scenes not in the build (the start-up scene, the persistent scene).
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    /// Destroys every object at once, with OnDisable and OnDestroy.
    void DestroyAll();

private:
    friend class Transform;
    friend class GameObject;
    friend class SceneManager;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
