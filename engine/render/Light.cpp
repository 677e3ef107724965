/*
 * Ties lights to RenderWorld: enabling adds one, disabling removes it, and the front of that list
 * is the light in use.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// With no light enabled the caller gets null and must fall back on defaultDirection() itself.
Light* Light::main() {
    const auto& lights = RenderWorld::lights();
    return lights.empty() ? nullptr : lights.front();
}

Vector3 Light::direction() const {
    return Normalized(transform().forward());
}

Vector3 Light::defaultDirection() {
    return Normalized(Vector3(0.35f, -1.f, 0.55f));
}

void Light::OnEnable() {
    RenderWorld::Add(*this);
}

void Light::OnDisable() {
    RenderWorld::Remove(*this);
}

ENGINE_REGISTER_TYPE(Light, "Light") {
    type.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

} // namespace engine
