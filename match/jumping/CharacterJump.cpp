/*
 * Implements take-off and landing as the two halves of one state, isGrounded. Jump() clears it and
 * hands the body over from the agent to physics; a contact with a "Ground" object sets it and
 * hands the body back. Subclasses fill in `jump` first and then call the base Jump(), which
 * ignores the call while airborne.
 */
#include "match/jumping/CharacterJump.h"

#include "match/characters/CharacterAnimation.h"

#include "framework/manager/GameManager.h"
#include "framework/sound/SoundManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

ENGINE_REGISTER_TYPE(floatfall::CharacterJump, "CharacterJump") {
    using floatfall::CharacterJump;
    type.Field("jump", &CharacterJump::jump)
        .Field("jumpForce", &CharacterJump::jumpForce)
        .Field("isGrounded", &CharacterJump::isGrounded)
        .Field("rb", &CharacterJump::rb)
        .Field("navMeshAgent", &CharacterJump::navMeshAgent)
        .Field("characterAnimation", &CharacterJump::characterAnimation)
        .Field("smoke", &CharacterJump::smoke)
        .Field("effect", &CharacterJump::effect);
}

namespace floatfall {

void CharacterJump::Jump() {
    if (!isGrounded) return;
    // Switched off before the impulse, so that the agent does not hold the character to its path
    // while physics carries it.
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    if (rb) rb->AddForce(jump * jumpForce, engine::ForceMode::Impulse);
    isGrounded = false;
    if (characterAnimation) characterAnimation->SetTrigger("Jump");
    if (smoke) smoke->Stop();
    if (const engine::GameObject* e = effect.Get())
        engine::Instantiate(*e, transform().position(), transform().rotation());
    tarvix::common::SoundManager::Instance().PlayJumpSound();
}

void CharacterJump::OnCollisionEnter(const engine::Collision& collision) {
    // Contacts while grounded are ignored, so stepping from one ground collider onto another does
    // not restart the smoke or repeat the landing sound.
    if (isGrounded || !collision.gameObject || !collision.gameObject->CompareTag("Ground")) return;
    isGrounded = true;
    if (navMeshAgent) navMeshAgent->SetEnabled(true);
    if (smoke) smoke->Play();
    // isGrounded starts out false, so the first touchdown also counts as a landing; outside the
    // Playing state it stays silent.
    const tarvix::common::GameManager* root = tarvix::common::GameManager::Instance();
    if (root && root->IsState(tarvix::common::GameState::Playing))
        tarvix::common::SoundManager::Instance().PlayGround();
}

} // namespace floatfall
