#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace floatfall {

/// The water surface: splashes where anything enters it (the death in the water is the
/// character's own rule).
class WaterCollision : public engine::Behaviour {
public:
    /// Splash effect.
    engine::AssetRef<engine::GameObject> effect;
    bool playSound = true;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace floatfall
