#pragma once

#include "match/hits/DeathCause.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace engine {
struct Collision;
}

namespace floatfall {

class Character;
class CharacterAnimation;
class CharacterJump;

/// What contacts do to a character: a bump by another character knocks it away, a weapon slices
/// it, a train smashes it, water and falling kill it. Owns the character's death and revival and
/// the two shields: the bump shield (immune to bumps; a shielded player pushes harder) and the
/// blade shield (absorbs one weapon or train hit).
class TakeHit : public engine::Behaviour {
public:
    /// Layer of a character that weapons and trains pass through for a while.
    static constexpr int GraceLayer = 10;
    /// The characters' normal layer.
    static constexpr int CharacterLayer = 11;
    /// Below this height (world y) a character has fallen off the arena.
    static constexpr float DeathHeight = -5.f;

    /// Knock-back strength of a bump.
    float force = 10.f;
    /// Layers that count as ground when recovering from a knock-back.
    engine::LayerMask platformLayer;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<CharacterAnimation> characterAnimation;
    engine::Ref<CharacterJump> characterJump;
    engine::Ref<Character> character;
    bool isDie = false;
    bool shield = false;
    bool shieldBlade = false;
    engine::Ref<engine::GameObject> shieldObject;
    engine::Ref<engine::GameObject> shieldBladeObject;
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// What the last death came from and the hazard that dealt it (none for water and falling):
    /// the headless runner's match report reads them, the game does not.
    DeathCause deathCause = DeathCause::None;
    engine::Ref<engine::GameObject> killer;
    /// Game time at which the last knock-back began (negative: never) and the character behind it.
    double lastBumpTime = -1.0;
    engine::Ref<engine::GameObject> lastBumper;

    bool Shield() const { return shield; }
    bool ShieldBlade() const { return shieldBlade; }

    /// The knock-back of a bump by the collision's other character.
    virtual engine::Routine AddForce(const engine::Collision& collision);
    /// Removes the character from the match: name tag, alive list, agent, colliders, shields.
    virtual void Die();
    /// Brings the character back on a platform that is up (RevivePoint), on the grace layer for 3 s.
    virtual void Revive();

    /// A ray from 1 above the position straight down, of unlimited length, hits `platformLayer`.
    bool CheckOnGround() const;
    void RunShield();
    void ActiveShield();
    void DeactiveShield();
    void ActiveShieldBlade();
    void DeactiveShieldBlade();
    /// Weapons and trains pass through the character for `seconds` of game time.
    engine::Routine ChangeLayer(float seconds);
    /// Hides the character after `seconds` of game time.
    engine::Routine DelayDisable(int seconds);
    engine::Vector3 GetRandomLocation() const;
    /// Weapon death: the skin's pieces fly apart, each on its own.
    void GenSlice();
    /// Train death: the skin's pieces are thrown as one body.
    void GenSlice2();

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine IERunShield();
    /// A blade shield takes the hit: true when it did (the character is then on the grace layer).
    bool BlockWithBladeShield();
    /// Notes the cause, then Die().
    void DieOf(DeathCause cause, engine::GameObject* by = nullptr);
    /// Spawns `prefab` under the character at `localPosition`; null without a template.
    engine::GameObject* SpawnVisual(const engine::GameObject* prefab, const engine::Vector3& localPosition);
};

} // namespace floatfall
