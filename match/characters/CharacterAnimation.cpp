/*
 * Passes animator parameters on to the current skin and turns the body towards a direction. The
 * animator arrives through SetAnimator once a skin is spawned, so calls made before that have no
 * effect.
 */
#include "match/characters/CharacterAnimation.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

ENGINE_REGISTER_TYPE(floatfall::CharacterAnimation, "CharacterAnimation") {
    using floatfall::CharacterAnimation;
    type.Field("body", &CharacterAnimation::body)
        .Field("rotationSpeed", &CharacterAnimation::rotationSpeed)
        .Field("animator", &CharacterAnimation::animator);
}

namespace floatfall {

void CharacterAnimation::SetBool(std::string_view name, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void CharacterAnimation::SetInt(std::string_view name, int value) {
    if (engine::Animator* a = animator.get()) a->SetInteger(name, value);
}

void CharacterAnimation::SetFloat(std::string_view name, float value) {
    if (engine::Animator* a = animator.get()) a->SetFloat(name, value);
}

void CharacterAnimation::SetTrigger(std::string_view name) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

int CharacterAnimation::GetInt(std::string_view name) const {
    const engine::Animator* a = animator.get();
    return a ? a->GetInteger(name) : -1;
}

void CharacterAnimation::RotationBody(const engine::Vector3& direction) {
    engine::GameObject* target = body.get();
    // LookRotation of a zero vector has no meaning; standing still keeps the facing.
    if (!target || engine::Magnitude(direction) < 1e-6f) return;
    engine::Transform& t = target->transform();
    const engine::Quaternion to = engine::LookRotation(direction, engine::Vec3::up);
    // The default speed of 50 clamps to 1 and faces the direction at once; 0.25 would cover about
    // a quarter of the remaining turn per call.
    const float factor = std::clamp(rotationSpeed, 0.f, 1.f);
    engine::Quaternion from = t.rotation();
    // Normalised linear interpolation along the shorter arc.
    if (glm::dot(from, to) < 0.f) from = -from;
    t.SetRotation(glm::normalize(glm::lerp(from, to, factor)));
}

} // namespace floatfall
