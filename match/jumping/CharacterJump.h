#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
struct Collision;
}

namespace floatfall {

class CharacterAnimation;

/// The jump of every character and its landing: a jump switches the agent off and throws the body
/// up; touching "Ground" again lands it and switches the agent back on. The player's and the bots'
/// jump decisions derive from it.
class CharacterJump : public engine::Behaviour {
public:
    /// The jump vector; subclasses set it before each jump.
    engine::Vector3 jump{0.f};
    /// Multiplier of `jump`.
    float jumpForce = 2.f;
    /// Stands on ground and may jump; set only by landing on "Ground".
    bool isGrounded = false;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<CharacterAnimation> characterAnimation;
    /// Runs while on the ground: stopped at take-off, played on landing.
    engine::Ref<engine::ParticleSystem> smoke;
    /// Take-off effect, spawned at each jump (not parented, never removed here).
    engine::AssetRef<engine::GameObject> effect;

    /// One impulse of `jump` × `jumpForce` when grounded; nothing while airborne.
    virtual void Jump();

    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace floatfall
