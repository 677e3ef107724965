/*
 * Turns a view depth into a fog amount for the current mode, and puts the shared static settings
 * back to their defaults on an engine reset through a system object that registers itself during
 * static initialisation.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float viewDepth) {
    if (!fog) return 0.f;
    const float d = std::max(0.f, viewDepth);
    switch (fogMode) {
    case FogMode::Linear: {
        const float span = fogEndDistance - fogStartDistance;
        // An empty or reversed range would divide by zero or flip the ramp, so it becomes a hard
        // edge at the end distance.
        if (span <= 0.f) return d >= fogEndDistance ? 1.f : 0.f;
        return std::clamp((d - fogStartDistance) / span, 0.f, 1.f);
    }
    case FogMode::Exponential:
        return 1.f - std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared:
        return 1.f - std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 0.f;
}

namespace {
/// Puts the settings back between tests, like every other per-run state.
class RenderSettingsReset final : public EngineSystem {
public:
    RenderSettingsReset() { Engine::AddSystem(this, 0); }
    ~RenderSettingsReset() override { Engine::RemoveSystem(this); }
    void OnReset() override { RenderSettings::Reset(); }
};
RenderSettingsReset resetOnEngineReset;
} // namespace

// These values repeat the initialisers in the class and must change together with them.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.f);
    fogStartDistance = 0.f;
    fogEndDistance = 300.f;
    fogDensity = 0.01f;
    skybox = nullptr;
    ambientLight = Color(0.42f, 0.44f, 0.5f, 1.f);
}

} // namespace engine
