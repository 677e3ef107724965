#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {

/// Carries a scene's fog, sky and ambient light in its file and applies them to RenderSettings
/// when it wakes (game code may change them afterwards, as a match does per arena).
class SceneRenderSettings : public Component {
public:
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    float fogDensity = 0.01f;
    MaterialHandle skybox;
    Color ambientLight{0.42f, 0.44f, 0.5f, 1.f};

    void Awake() override { Apply(); }
    void Apply() const;
};

} // namespace engine
