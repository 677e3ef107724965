#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace floatfall {

/// Pins its object just above a moving target (shadows and markers under a character).
class Follow : public engine::Behaviour {
public:
    /// The followed object (its transform is the target).
    engine::Ref<engine::GameObject> target;

    /// Height above the target, so a flat marker never fights with the target's own surface.
    static constexpr float Lift = 0.01f;

    void Update() override;
};

} // namespace floatfall
