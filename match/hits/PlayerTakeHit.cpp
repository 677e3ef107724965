/*
 * Replaces the push with a one-frame wait and extends the base death with a choice between the
 * revive frame and the loss.
 */
#include "match/hits/PlayerTakeHit.h"

#include "match/game/Game.h"

#include "ads/units/Media.h"

#include "framework/frames/StackUI.h"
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
    // Outside Playing the base death is skipped as well, so isDie and the colliders stay as they
    // were.
    if (!root || !root->IsState(GameState::Playing)) return;
    // Runs before the count, because it takes the player off the list: 3 others left can mean a
    // revive, 2 lose.
    TakeHit::Die();
    const Game* game = Game::Instance();
    const int alive = game ? game->Alive() : 0;
    tarvix::common::StackUI* frames = tarvix::common::StackUI::Instance();
    if (!Media::RewardedLoaded() || alive < MinAliveForRevive || !frames) {
        root->Lose();
        return;
    }
    // The match keeps running under the popup until its countdown freezes it.
    if (!frames->Show(RevivePopupName, {}, false, true)) root->Lose();
}

} // namespace floatfall
