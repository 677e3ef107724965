#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace tarvix::common {

/// Stretches a flat backdrop so that it covers an orthographic camera's view exactly, whenever
/// it is enabled. The backdrop is a mesh renderer drawing a picture on a quad facing the camera
/// (the engine draws world-space pictures that way); its size is the one it has at scale 1.
class FillToScreen : public engine::Behaviour {
public:
    /// The backdrop (the renderer on this object when unset).
    engine::Ref<engine::MeshRenderer> sprite;
    /// The view to cover (the main camera when unset).
    engine::Ref<engine::Camera> camera;

    void OnEnable() override;
};

} // namespace tarvix::common
