/*
 * Finds objects by walking each loaded scene from its roots down, parents before children, through
 * active objects only.
 */
#include "engine/core/Find.h"

namespace engine {

namespace {
template <class F> void VisitObjects(GameObject& object, F&& visit) {
    // Returning here skips the whole subtree, as nothing below an inactive object is active in the
    // hierarchy.
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (int i = 0; i < object.transform().childCount(); ++i)
        VisitObjects(object.transform().GetChild(i)->gameObject(), visit);
}
} // namespace

GameObject* FindGameObject(std::string_view name) {
    GameObject* found = nullptr;
    for (Scene* scene : SceneManager::loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            VisitObjects(*root, [&](GameObject& o) {
                // The walk has no early exit, so the test on found keeps the first match from
                // being replaced.
                if (!found && o.name() == name) found = &o;
            });
    return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            VisitObjects(*root, [&](GameObject& o) {
                if (o.CompareTag(tag)) out.push_back(&o);
            });
    return out;
}

} // namespace engine
