#pragma once

#include "engine/core/Math.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene-wide look: fog, sky and ambient light. Plain settings that game code writes directly
/// (RenderSettings::fogColor = ...); a SceneRenderSettings component sets them from a scene file.
/// Reset to the defaults when the engine resets.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    /// Linear fog: view depth in world units where it starts and where it covers everything.
    static inline float fogStartDistance = 0.f;
    static inline float fogEndDistance = 300.f;
    /// Exponential fog.
    static inline float fogDensity = 0.01f;
    /// The sky (a Sky material: `color` overhead, `secondaryColor` at the horizon); null for none.
    static inline MaterialHandle skybox;
    static inline Color ambientLight{0.42f, 0.44f, 0.5f, 1.f};

    /// How much fog covers a point at `viewDepth` (0 clear, 1 fully fog); 0 when fog is off.
    static float FogFactor(float viewDepth);
    static void Reset();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::FogMode, {engine::FogMode::Linear, "Linear"},
                  {engine::FogMode::Exponential, "Exponential"},
                  {engine::FogMode::ExponentialSquared, "ExponentialSquared"});
