#include "engine/core/Scene.h"

#include "engine/core/Destroy.h"

#include <algorithm>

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
        std::vector<ObjectHandle> order;
        order.reserve(roots_.size());
        for (const auto& root : roots_)
            order.push_back(root->handle());
        // Front first, as they are listed. Taking each from the front of the list would move every
        // root behind it, so the list is turned round and each is taken from its end instead.
        std::reverse(roots_.begin(), roots_.end());
        for (ObjectHandle handle : order)
            if (auto* root = static_cast<GameObject*>(Object::Resolve(handle))) DestroyImmediate(root);
    }
}

} // namespace engine
