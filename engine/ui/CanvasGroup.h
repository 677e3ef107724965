#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// Fades and switches a whole subtree of the user interface: popups fade through `alpha`.
class CanvasGroup final : public Behaviour {
public:
    /// Multiplies the opacity of everything below.
    float alpha = 1.f;
    /// False makes every widget below non-interactable.
    bool interactable = true;
    /// False lets pointer events pass through everything below.
    bool blocksRaycasts = true;
    /// Stops the effect of groups further up.
    bool ignoreParentGroups = false;

    /// What the groups from `object` upwards say (enabled groups only, up to one that ignores
    /// its parents).
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    // While no group is live, nothing needs walking up the hierarchy.
    static inline int live_ = 0;
};

} // namespace engine
