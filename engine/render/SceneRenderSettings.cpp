/*
 * Copies one component's fog, sky and ambient values over the static RenderSettings, and registers
 * the same eight fields by name for reflection.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/core/Reflection.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

// Every value is overwritten, the fog distances too while fog is off, so the last component to
// apply wins whole.
void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::skybox = skybox;
    RenderSettings::ambientLight = ambientLight;
}

// A new field needs a line here as well as one in Apply.
ENGINE_REGISTER_TYPE(SceneRenderSettings, "SceneRenderSettings") {
    type.Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
        .Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("ambientLight", &SceneRenderSettings::ambientLight);
}

} // namespace engine
