#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The directional light of the scene: light travels along the transform's forward. The first
/// enabled one lights everything; with none, a built-in light shines from above and in front.
class Light : public Behaviour {
public:
    Color color{1.f, 0.97f, 0.92f, 1.f};
    float intensity = 1.f;

    /// The light in use, or null when the built-in one is.
    static Light* main();
    /// Direction the light travels in (world space, unit length).
    Vector3 direction() const;
    /// Direction of the built-in light.
    static Vector3 defaultDirection();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
