#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace floatfall {

/// The match scene's camera rig. On a circular arena it turns to look across the arena from the
/// player's side towards the centre; on the other arenas it slides along with the player at its
/// own height, 5 units behind along +z. It keeps following a dead player's last position.
class CameraController : public engine::Behaviour {
public:
    /// The followed character; nothing happens while it is unset.
    engine::Ref<engine::GameObject> player;
    /// Follow rate per second (interpolation factor per frame = frame time × speed).
    float speed = 1.f;

    /// Distance of the rig behind the player along +z on the sliding arenas.
    static constexpr float BehindDistance = 5.f;

    void SetPlayer(engine::Transform* value) { player = value ? &value->gameObject() : nullptr; }
    /// Sets the main camera's orthographic size from the screen's aspect.
    static void Resize();

    void Update() override;
};

} // namespace floatfall
