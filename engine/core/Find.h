#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <vector>

namespace engine {

namespace detail {
template <class T, class F> bool VisitComponents(GameObject& object, bool includeInactive, F&& visit) {
    if (!includeInactive && !object.activeInHierarchy()) return true;
    for (auto& c : object.components())
        if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying())
            if (!visit(*t)) return false;
    for (int i = 0; i < object.transform().childCount(); ++i)
        if (!VisitComponents<T>(object.transform().GetChild(i)->gameObject(), includeInactive, visit))
            return false;
    return true;
}
} // namespace detail

/// The first component of type T on an active object of the loaded scenes (active scene first).
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (Scene* scene : SceneManager::loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (!detail::VisitComponents<T>(*root, includeInactive, [&](T& t) { return found = &t, false; }))
                return found;
    return nullptr;
}

/// Every component of type T on active objects of the loaded scenes.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : SceneManager::loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            detail::VisitComponents<T>(*root, includeInactive, [&](T& t) { return out.push_back(&t), true; });
    return out;
}

/// The first active object with this name in the loaded scenes, or null.
GameObject* FindGameObject(std::string_view name);
/// Active objects with this tag.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

} // namespace engine
