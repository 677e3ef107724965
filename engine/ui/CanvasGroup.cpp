/*
 * Combines the canvas groups on an object and its ancestors into one opacity and two switches.
 * Enabling and disabling keep a shared count of live groups, which lets EffectOn return the
 * defaults at once when there are none.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {

ENGINE_REGISTER_TYPE(CanvasGroup, "CanvasGroup") {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::OnEnable() {
    ++live_;
}

void CanvasGroup::OnDisable() {
    --live_;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    if (live_ <= 0) return effect;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject().GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->isActiveAndEnabled()) continue;
            // Opacities multiply: 0.5 here under a parent of 0.8 gives 0.4, or 0.5 if this group
            // ignores its parents.
            effect.alpha *= g->alpha;
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so other groups on the same object still count.
        if (stop) break;
    }
    return effect;
}

} // namespace engine
