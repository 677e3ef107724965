#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace floatfall {

/// Keeps its object's forward axis pointed at the main camera (name tags, billboards).
class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;

    void Start() override;
    void Update() override;
};

} // namespace floatfall
