#include "match/jumping/PlayerJump.h"

#include "match/characters/CharacterAnimation.h"
#include "match/movement/Mover.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_TYPE(floatfall::PlayerJump, "PlayerJump") {
    type.Base<floatfall::CharacterJump>().Field("offset", &floatfall::PlayerJump::offset);
}

namespace floatfall {

void PlayerJump::Start() {
    mover = GetComponent<Mover>();
}

void PlayerJump::Update() {
    const tarvix::common::GameManager* root = tarvix::common::GameManager::Instance();
    if (root && root->IsState(tarvix::common::GameState::Playing)) MobileJump();
}

void PlayerJump::MobileJump() {
    const int fingers = engine::Input::touchCount();
    if (fingers >= 2 && engine::Input::GetTouch(1).phase == engine::TouchPhase::Ended) Jump();
    if (fingers != 1) return;
    const engine::Touch finger = engine::Input::GetTouch(0);
    const engine::Vector3 position(finger.position.x, finger.position.y, 0.f);
    switch (finger.phase) {
    case engine::TouchPhase::Began:
        firstPos = position;
        break;
    case engine::TouchPhase::Moved:
        if (engine::Distance(firstPos, position) >= offset) c = true;
        break;
    case engine::TouchPhase::Ended:
        Jump();
        c = false;
        break;
    default:
        break;
    }
}

void PlayerJump::Jump() {
    const engine::Vector3 d = mover ? engine::Normalized(mover->moveDirection) : engine::Vector3(0.f);
    jump = engine::Vector3(d.x / 3.f, jump.y, d.z / 3.f);
    CharacterJump::Jump();
    if (characterAnimation) characterAnimation->SetFloat("Idle", engine::Random::value());
}

} // namespace floatfall
