#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"

namespace floatfall {

class Character;
class CharacterAnimation;

/// What the player's and the bots' movement share: the navigation agent that walks the character,
/// its current movement vector, the ground test run when a platform sinks, and the facing rule.
/// Nothing here moves a character whose agent is off; its rigid body and gravity take over then.
class Mover : public engine::Behaviour {
public:
    /// Designer setting that nothing reads.
    float rotationDamping = 0.18f;
    /// The character's current movement vector (world space).
    engine::Vector3 moveDirection{0.f};
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<Character> character;
    /// Designer may set it; otherwise the one on the own object.
    engine::Ref<CharacterAnimation> characterAnimation;
    /// Layers whose colliders count as ground under the character.
    engine::LayerMask platformLayer;

    /// Remaining distance (m) below which a walk counts as finished.
    static constexpr float ArrivedDistance = 0.1f;

    const engine::Vector3& MoveDirection() const { return moveDirection; }
    void SetMoveDirection(const engine::Vector3& value) { moveDirection = value; }

    /// Called every frame by the subclasses that need it.
    virtual void OnUpdate() = 0;
    /// The agent is walking (not stopped).
    virtual bool IsMoving() const;
    /// Walks to `position` when the agent is enabled and on the mesh; `speed` is not used.
    void MoveTo(const engine::Vector3& position, float speed);
    void SetSpeed(float speed);
    /// Turns the agent off when nothing of `platformLayer` lies below the character (a sunk platform).
    void CheckOnGround();
    /// Faces the direction of travel while walking; idle, faces along the circle about the centre.
    virtual void Rotation();

    void Awake() override;

protected:
    /// Sets an animator integer when the character has an animation facade.
    void SetAnimation(int walking);
};

} // namespace floatfall
