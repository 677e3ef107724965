/*
 * Handles how a character is pushed, shielded, killed and brought back. Contacts and the height
 * check in Update lead to DieOf, which records the cause and calls the virtual Die; Die and Revive
 * switch the same things off and on: name, game list, agent, colliders and isDie. A push takes the
 * agent away, and AddForce returns it after the character has recovered on the ground. The two
 * shields are separate: one stops pushes, the other absorbs a single weapon or train hit.
 */
#include "match/hits/TakeHit.h"

#include "match/characters/Character.h"
#include "match/characters/CharacterAnimation.h"
#include "match/game/Game.h"
#include "match/hits/PlayerTakeHit.h"
#include "match/hits/RevivePoint.h"
#include "match/jumping/CharacterJump.h"
#include "match/resources/GameResource.h"

#include "framework/sound/SoundManager.h"

#include "engine/core/Destroy.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_TYPE(floatfall::TakeHit, "TakeHit") {
    using floatfall::TakeHit;
    type.Field("force", &TakeHit::force)
        .Field("platformLayer", &TakeHit::platformLayer)
        .Field("agent", &TakeHit::agent)
        .Field("rigidbody", &TakeHit::rigidbody)
        .Field("characterAnimation", &TakeHit::characterAnimation)
        .Field("characterJump", &TakeHit::characterJump)
        .Field("character", &TakeHit::character)
        .Field("isDie", &TakeHit::isDie)
        .Field("shield", &TakeHit::shield)
        .Field("shieldBlade", &TakeHit::shieldBlade)
        .Field("shieldObject", &TakeHit::shieldObject)
        .Field("shieldBladeObject", &TakeHit::shieldBladeObject)
        .Field("colliders", &TakeHit::colliders);
}

namespace floatfall {

namespace {
constexpr float ShieldedPushFactor = 1.5f;
constexpr float RecoverSecondsPerPush = 0.5f;
constexpr float BlockedHitGraceSeconds = 1.f;
constexpr float ReviveGraceSeconds = 3.f;
constexpr float BreakEffectSeconds = 1.f;
const engine::Vector3 BladeShieldOffset{0.f, 0.5f, 0.f};
} // namespace

// The references found here replace whatever the registered fields held. Die and Revive switch
// exactly the colliders collected in this list.
void TakeHit::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    rigidbody = GetComponent<engine::Rigidbody>();
    characterAnimation = GetComponent<CharacterAnimation>();
    characterJump = GetComponent<CharacterJump>();
    character = GetComponent<Character>();
    std::vector<engine::Collider*> own;
    gameObject().GetComponents(own);
    colliders.assign(own.begin(), own.end());
}

void TakeHit::Update() {
    // The isDie test keeps a character that died in the water from dying again as a fall while it
    // sinks during the delay before it is hidden.
    if (transform().position().y < DeathHeight && !isDie) {
        DieOf(DeathCause::Fall);
        gameObject().SetActive(false);
    }
}

void TakeHit::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    if (other.CompareTag("Player")) {
        // A character in the air or holding the plain shield is not pushed. The blade shield makes
        // no difference here.
        if (characterJump && characterJump->isGrounded && !shield) {
            StartCoroutine(AddForce(collision));
            tarvix::common::SoundManager::Instance().PlayCollision();
        }
    }
    if (other.CompareTag("Weapon")) {
        if (BlockWithBladeShield()) return;
        GenSlice();
        DieOf(DeathCause::Weapon, collision.gameObject);
        gameObject().SetActive(false);
        // A hidden character takes no further part in this contact.
        return;
    }
    if (other.CompareTag("TrapTrain")) {
        if (BlockWithBladeShield()) return;
        GenSlice2();
        DieOf(DeathCause::Train, collision.gameObject);
        gameObject().SetActive(false);
    }
}

void TakeHit::OnTriggerEnter(engine::Collider& other) {
    // Neither shield is consulted for water. The character is dead at once, but its object stays
    // active for another second.
    if (!other.CompareTag("Water")) return;
    DieOf(DeathCause::Water);
    StartCoroutine(DelayDisable(1));
}

// Returns true when the hit was absorbed, and the caller must then leave the character alive. One
// hit uses the shield up, and the character spends the next second on GraceLayer.
bool TakeHit::BlockWithBladeShield() {
    if (!shieldBlade) return false;
    StartCoroutine(ChangeLayer(BlockedHitGraceSeconds));
    DeactiveShieldBlade();
    return true;
}

// Cause and killer are stored before Die, so an override can already read them. Each call
// overwrites the previous values.
void TakeHit::DieOf(DeathCause cause, engine::GameObject* by) {
    deathCause = cause;
    killer = by;
    Die();
}

// Pushes the character away from the one it touched. The agent goes off first, since it would hold
// the body to the mesh against the physics force.
engine::Routine TakeHit::AddForce(const engine::Collision& collision) {
    lastBumpTime = engine::Time::timeAsDouble();
    lastBumper = collision.gameObject;
    if (agent) agent->SetEnabled(false);
    if (characterAnimation) characterAnimation->SetTrigger("Hit");
    // Read now: the collision lives only until the first wait.
    const engine::Vector3 d = transform().position() - collision.transform->position();
    // Height is dropped to keep the push level: an offset of (3, 2, 4) becomes (3, 0, 4) and then
    // (0.6, 0, 0.8).
    const engine::Vector3 h = engine::Normalized(engine::Vector3(d.x, 0.f, d.z));
    float f = force;
    // The bonus needs a shielded pusher that is the player; with force 200 the push is then 300. A
    // shielded bot pushes with the plain force.
    if (const auto* pusher = collision.gameObject->GetComponent<PlayerTakeHit>(); pusher && pusher->shield)
        f = force * ShieldedPushFactor;
    if (rigidbody) rigidbody->AddForce(h * f, engine::ForceMode::Force);
    // Recovery grows with the push: 0.5 seconds for a plain one, 0.75 for a shielded one. A force
    // of zero or less takes the fixed 0.5 and avoids the division.
    co_await engine::Wait(force > 0.f ? f / force * RecoverSecondsPerPush : RecoverSecondsPerPush);
    co_await engine::WaitUntil([this] { return !characterJump || characterJump->isGrounded; });
    // Being grounded is not enough: a platform must also lie below, so a character pushed over the
    // edge goes on falling without its agent.
    co_await engine::WaitUntil([this] { return CheckOnGround(); });
    // A character that jumped while it recovered is still in the air: its landing brings the agent
    // back. Switched on now, the agent would pin it to the mesh without a landing, for ever unable
    // to walk, jump or be pushed, and a match down to it would never end.
    if (agent && (!characterJump || characterJump->isGrounded)) agent->SetEnabled(true);
}

// The ray starts one unit up to catch a platform level with the object's position. Its length is
// unlimited, so a platform far below counts too.
bool TakeHit::CheckOnGround() const {
    return engine::Physics::Raycast(transform().position() + engine::Vec3::up, engine::Vec3::down,
                                    engine::Physics::Infinity, platformLayer);
}

// Takes the character out of play but leaves its object active; hiding it is up to the code that
// reported the death.
void TakeHit::Die() {
    if (Character* c = character.get())
        if (c->name) c->name->gameObject().SetActive(false);
    if (Game* game = Game::Instance()) game->RemoveCharacter(&gameObject());
    if (agent) agent->SetEnabled(false);
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(false);
    DeactiveShield();
    DeactiveShieldBlade();
    // Ends the wait in IERunShield and stops the height check in Update.
    isDie = true;
}

// Reverses Die except for the shields, which stay off; deathCause and killer keep their last
// values.
void TakeHit::Revive() {
    // Moved first, so that the agent and colliders come back at the new place and not where the
    // character died.
    transform().SetPosition(GetRandomLocation());
    gameObject().SetActive(true);
    if (Character* c = character.get())
        if (c->name) c->name->gameObject().SetActive(true);
    if (Game* game = Game::Instance()) game->AddCharacter(&gameObject());
    if (agent) agent->SetEnabled(true);
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(true);
    isDie = false;
    StartCoroutine(ChangeLayer(ReviveGraceSeconds));
}

// Ends on CharacterLayer whatever the layer was before, so characters are expected to use that
// layer normally.
engine::Routine TakeHit::ChangeLayer(float seconds) {
    gameObject().SetLayer(GraceLayer);
    co_await engine::Wait(seconds);
    gameObject().SetLayer(CharacterLayer);
}

engine::Routine TakeHit::DelayDisable(int seconds) {
    co_await engine::Wait(static_cast<float>(seconds));
    gameObject().SetActive(false);
}

engine::Vector3 TakeHit::GetRandomLocation() const {
    return RevivePoint(platformLayer);
}

void TakeHit::RunShield() {
    StartCoroutine(IERunShield());
}

engine::Routine TakeHit::IERunShield() {
    ActiveShield();
    // The shield has no time limit and lasts until death. Die has already removed it by then, so
    // the call below finds nothing left to destroy.
    co_await engine::WaitUntil([this] { return isDie; });
    DeactiveShield();
}

engine::GameObject* TakeHit::SpawnVisual(const engine::GameObject* prefab,
                                         const engine::Vector3& localPosition) {
    // A missing prefab gives no visual, yet the shield flag set by the caller still works.
    if (!prefab) return nullptr;
    engine::GameObject* visual = engine::Instantiate(*prefab, &transform());
    visual->transform().SetLocalPosition(localPosition);
    return visual;
}

void TakeHit::ActiveShield() {
    shield = true;
    // A repeated activation replaces the old visual, so two never overlap for long.
    if (shieldObject) engine::Destroy(shieldObject.get());
    GameResource* resources = GameResource::Instance();
    shieldObject = SpawnVisual(resources ? resources->shield.Get() : nullptr, engine::Vector3(0.f));
}

void TakeHit::DeactiveShield() {
    shield = false;
    if (shieldObject) engine::Destroy(shieldObject.get());
    // Cleared so that a second call, as after a death, does not destroy the same object again.
    shieldObject = nullptr;
}

void TakeHit::ActiveShieldBlade() {
    shieldBlade = true;
    if (shieldBladeObject) engine::Destroy(shieldBladeObject.get());
    GameResource* resources = GameResource::Instance();
    shieldBladeObject = SpawnVisual(resources ? resources->shieldBlade.Get() : nullptr, BladeShieldOffset);
}

void TakeHit::DeactiveShieldBlade() {
    shieldBlade = false;
    // Without a visual there is no break effect, so the death of an unshielded character spawns
    // nothing.
    if (!shieldBladeObject) return;
    engine::Destroy(shieldBladeObject.get());
    shieldBladeObject = nullptr;
    GameResource* resources = GameResource::Instance();
    // The effect gets its own delayed removal, so no reference to it is kept.
    if (engine::GameObject* breaking =
            SpawnVisual(resources ? resources->shieldBreakBlade.Get() : nullptr, BladeShieldOffset))
        engine::Destroy(breaking, BreakEffectSeconds);
}

} // namespace floatfall
