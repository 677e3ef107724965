#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/EnumNames.h"

#include <memory>
#include <string>

namespace engine {

/// How a material shades its surface.
enum class ShaderKind {
    /// Diffuse light from the directional light plus ambient light, then fog.
    Lit,
    /// The colour as it is (still fogged).
    Unlit,
    /// A vertical gradient for the sky: `color` overhead, `secondaryColor` at the horizon.
    Sky,
    /// A plane whose vertices wave and whose colour bands (`secondaryColor`) scroll.
    Water,
};

/// Colour and shading of a surface. Shared between renderers (content names them by path); a
/// renderer that changes its look gets its own copy (Renderer::GetMaterial), so a change never
/// reaches other objects.
class Material : public Object {
public:
    Material() = default;
    Material(std::string name, const Color& color, ShaderKind shader = ShaderKind::Lit);

    Color color{1.f, 1.f, 1.f, 1.f};
    ShaderKind shader = ShaderKind::Lit;
    /// Blended by alpha, drawn after opaque surfaces, farthest first.
    bool transparent = false;
    /// Sky: horizon colour. Water: the colour of the scrolling bands.
    Color secondaryColor{1.f, 1.f, 1.f, 1.f};
    /// Water: wave height in world units and scroll speed in units per second.
    float waveHeight = 0.08f;
    float waveSpeed = 0.6f;

    /// A new material with the same settings; its name gets " (Instance)".
    std::shared_ptr<Material> Clone() const;
};

/// Materials are shared read-only; Renderer::GetMaterial gives a writable copy of one.
using MaterialHandle = std::shared_ptr<const Material>;

} // namespace engine

ENGINE_ENUM_NAMES(engine::ShaderKind, {engine::ShaderKind::Lit, "Lit"}, {engine::ShaderKind::Unlit, "Unlit"},
                  {engine::ShaderKind::Sky, "Sky"}, {engine::ShaderKind::Water, "Water"});
