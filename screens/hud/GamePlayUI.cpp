/*
 * Keeps the in-match counter current from match events. A character joining or dying triggers a
 * fresh read of Game::Alive(), while a win or a loss hides the counter's group. Nothing is tallied
 * here, so the label cannot drift from the match controller's own number.
 */
#include "screens/hud/GamePlayUI.h"

#include "match/game/Game.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"

#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"

#include <string>

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

ENGINE_REGISTER_TYPE(GamePlayUI, "GamePlayUI") {
    type.Field("aliveG", &GamePlayUI::aliveG).Field("alive", &GamePlayUI::alive);
}
ENGINE_REGISTER_ACTION(GamePlayUI, Back);

void GamePlayUI::OnEnable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    hub.AddListener(EventKey::CHARACTER_DIE, this, &GamePlayUI::OnAliveChanged);
    hub.AddListener(EventKey::ADD_CHARACTER, this, &GamePlayUI::OnAliveChanged);
    hub.AddListener(EventKey::MANAGER_WIN, this, &GamePlayUI::EndGame);
    hub.AddListener(EventKey::MANAGER_LOSE, this, &GamePlayUI::EndGame);
}

// Mirrors OnEnable pair for pair: a listener added there needs its removal here, or the hub would
// keep calling a disabled component.
void GamePlayUI::OnDisable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    hub.RemoveListener(EventKey::CHARACTER_DIE, this, &GamePlayUI::OnAliveChanged);
    hub.RemoveListener(EventKey::ADD_CHARACTER, this, &GamePlayUI::OnAliveChanged);
    hub.RemoveListener(EventKey::MANAGER_WIN, this, &GamePlayUI::EndGame);
    hub.RemoveListener(EventKey::MANAGER_LOSE, this, &GamePlayUI::EndGame);
}

void GamePlayUI::Start() {
    StartCoroutine(FirstCount());
}

engine::Routine GamePlayUI::FirstCount() {
    // Puts the first count one frame after Start, so that it does not depend on the order in which
    // the scene's components start.
    co_await engine::NextFrame();
    OnAliveChanged();
}

void GamePlayUI::OnAliveChanged() {
    const Game* game = Game::Instance();
    engine::Text* label = alive.get();
    // Without a Game or a label the previous text stays as it is.
    if (game && label) label->text = std::to_string(game->Alive());
}

void GamePlayUI::EndGame() {
    if (engine::GameObject* group = aliveG.get()) group->SetActive(false);
}

void GamePlayUI::Back() {
    if (tarvix::common::GameManager* root = tarvix::common::GameManager::Instance()) root->Reload();
}

} // namespace floatfall
