#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace floatfall {

/// The facade through which the game drives a character's skin: animator parameters and the turn
/// of the body. Every setter does nothing while the skin has no animator.
class CharacterAnimation : public engine::Behaviour {
public:
    /// The part that turns to face the movement direction.
    engine::Ref<engine::GameObject> body;
    /// Interpolation factor of RotationBody; 1 or more turns the body at once.
    float rotationSpeed = 50.f;
    /// The skin's animator, set when the skin is spawned; may be absent.
    engine::Ref<engine::Animator> animator;

    void SetAnimator(engine::Animator* value) { animator = value; }
    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    /// The animator's integer parameter, or -1 without an animator.
    int GetInt(std::string_view name) const;
    void SetRotationSpeed(float value) { rotationSpeed = value; }
    /// Turns `body` towards looking along `direction` (world space, world up), by `rotationSpeed`
    /// clamped to [0, 1]; a zero direction leaves it as it is.
    void RotationBody(const engine::Vector3& direction);
};

} // namespace floatfall
