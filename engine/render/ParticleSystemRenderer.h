#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

/// Draws the particles of the ParticleSystem on its object as soft round camera-facing spots.
/// A particle's colour is its own (start colour, colour over life) times material 0's colour, so
/// SetMaterialColor(0, c) tints one effect without touching others.
class ParticleSystemRenderer : public Renderer {
public:
    /// 0: hard-edged discs, 1: fading from the centre.
    float softness = 0.6f;

    ParticleSystem* particleSystem() const;
};

} // namespace engine
