/*
 * Looks the main camera up once at start, then turns its object towards that camera each update
 * while it exists.
 */
#include "match/cameras/LookAtCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_TYPE(floatfall::LookAtCamera, "LookAtCamera") {}

namespace floatfall {

void LookAtCamera::Start() {
    camera = engine::Camera::main();
}

void LookAtCamera::Update() {
    if (engine::Camera* c = camera.get()) transform().LookAt(c->transform().position(), engine::Vec3::up);
}

} // namespace floatfall
