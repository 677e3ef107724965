/*
 * Copies the target's position plus a small lift onto this object each update; with no target, it
 * stays where it is.
 */
#include "match/cameras/Follow.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_TYPE(floatfall::Follow, "Follow") {
    type.Field("target", &floatfall::Follow::target);
}

namespace floatfall {

void Follow::Update() {
    if (const engine::GameObject* t = target.get())
        transform().SetPosition(t->transform().position() + engine::Vector3(0.f, Lift, 0.f));
}

} // namespace floatfall
