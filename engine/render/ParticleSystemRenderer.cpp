/*
 * Finds the particle effect on the renderer's own object at each call, and registers the renderer
 * and its `softness` field for reflection.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleSystem* ParticleSystemRenderer::particleSystem() const {
    return GetComponent<ParticleSystem>();
}

ENGINE_REGISTER_TYPE(ParticleSystemRenderer, "ParticleSystemRenderer") {
    type.Base<Renderer>().Field("softness", &ParticleSystemRenderer::softness);
}

} // namespace engine
