#include "engine/core/Scene.h"

#include "engine/core/Destroy.h"

namespace engine {

Scene::~Scene() {
    DestroyAll();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

void Scene::DestroyAll() {
    // Destroying an object can create or destroy others; walk a snapshot until none are left.
    while (!roots_.empty()) {
        for (GameObject* root : GetRootGameObjects())
            DestroyImmediate(root);
    }
}

} // namespace engine
