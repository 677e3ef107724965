/*
 * Walks a character through its navigation agent, turns it and switches the agent off once the
 * ground is gone. Awake fills the references that the other methods read, so it has to run before
 * them. Methods that use the agent test it for null first and do nothing without it. While a walk
 * lasts, Rotation stores the way to the next steering point in moveDirection.
 */
#include "match/movement/Mover.h"

#include "match/characters/Character.h"
#include "match/characters/CharacterAnimation.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_TYPE(floatfall::Mover, "Mover") {
    type.Field("rotationDamping", &floatfall::Mover::rotationDamping)
        .Field("characterAnimation", &floatfall::Mover::characterAnimation)
        .Field("platformLayer", &floatfall::Mover::platformLayer);
}

namespace floatfall {

void Mover::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    character = GetComponent<Character>();
    if (!characterAnimation) characterAnimation = GetComponent<CharacterAnimation>();
}

bool Mover::IsMoving() const {
    const engine::NavMeshAgent* a = agent.get();
    return a && !a->isStopped;
}

void Mover::MoveTo(const engine::Vector3& position, float) {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
    // Cleared first because IsMoving and Rotation treat a stopped agent as idle, whatever its
    // destination.
    a->isStopped = false;
    a->SetDestination(position);
}

void Mover::SetSpeed(float speed) {
    if (engine::NavMeshAgent* a = agent.get()) a->speed = speed;
}

void Mover::CheckOnGround() {
    // The ray starts above the character's position, so a surface level with its feet lies on the
    // ray's path and not at its origin.
    const engine::Vector3 origin = transform().position() + engine::Vec3::up;
    if (engine::Physics::Raycast(origin, engine::Vec3::down, engine::Physics::Infinity, platformLayer))
        return;
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
}

void Mover::Rotation() {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
    engine::Transform& self = transform();
    const engine::Vector3 position = self.position();
    if (!a->isStopped && a->remainingDistance() >= ArrivedDistance) {
        moveDirection = a->steeringTarget() - position;
        // Height is dropped so that a slope does not tilt the body; a zero vector is skipped
        // because it names no direction.
        const engine::Vector3 facing(moveDirection.x, 0.f, moveDirection.z);
        if (facing != engine::Vector3(0.f) && characterAnimation) characterAnimation->RotationBody(facing);
        return;
    }
    // Idle bots turn the whole character to face along the circle about the arena's centre.
    const engine::Vector3 tangent = engine::Normalized(glm::cross(position, engine::Vec3::down));
    // At position (3, 0, 0) the cross product is (0, 0, -3), so the tangent is (0, 0, -1). With a
    // frame of 0.02 s the blend factor is 0.1: a tenth of the gap closes per frame.
    const engine::Vector3 forward = engine::Lerp(self.forward(), tangent, engine::Time::deltaTime() * 5.f);
    // Blending two opposite directions can cancel to zero, which gives no direction to look along.
    if (engine::Magnitude(forward) > 0.f) self.SetRotation(engine::LookRotation(forward, engine::Vec3::up));
}

void Mover::SetAnimation(int walking) {
    if (characterAnimation) characterAnimation->SetInt("animation", walking);
}

} // namespace floatfall
