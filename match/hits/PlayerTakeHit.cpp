#include "match/hits/PlayerTakeHit.h"

#include "match/game/Game.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(floatfall::PlayerTakeHit, "PlayerTakeHit") {
    type.Base<floatfall::TakeHit>();
}

namespace floatfall {

using tarvix::common::GameManager;
using tarvix::common::GameState;

engine::Routine PlayerTakeHit::AddForce(const engine::Collision&) {
    co_await engine::NextFrame();
}

void PlayerTakeHit::Die() {
    GameManager* root = GameManager::Instance();
    if (!root || !root->IsState(GameState::Playing)) return;
    TakeHit::Die();
    // No advertisement system is part of the game yet, so no rewarded advertisement is ever ready
    // and no revive can be offered: the death loses the match.
    root->Lose();
}

} // namespace floatfall
