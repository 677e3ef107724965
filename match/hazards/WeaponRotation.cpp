/*
 * Turns the object a little each frame from a coroutine launched by the match start event. Win and
 * loss are not subscribed to; the loop polls the game and the manager instead.
 */
#include "match/hazards/WeaponRotation.h"

#include "match/game/Game.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::GameManager;
using tarvix::common::GameState;

ENGINE_REGISTER_TYPE(WeaponRotation, "WeaponRotation") {
    type.Field("speed", &WeaponRotation::speed);
}

namespace {

bool MatchStopped() {
    const Game* game = Game::Instance();
    // Without a Game the match counts as running, so the blade goes on turning.
    return game && game->IsStop();
}

bool MatchWon() {
    const GameManager* root = GameManager::Instance();
    return root && root->IsState(GameState::Win);
}

} // namespace

void WeaponRotation::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::MANAGER_STARTGAME, this, &WeaponRotation::StartGame);
}

void WeaponRotation::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_STARTGAME, this, &WeaponRotation::StartGame);
}

void WeaponRotation::StartGame() {
    StartCoroutine(Run());
}

engine::Routine WeaponRotation::Run() {
    if (MatchStopped()) co_return;
    co_await engine::NextFrame();
    for (;;) {
        // A win skips the turn but keeps the loop alive, so turning resumes if the state leaves
        // Win. At speed 90 a frame of 0.02 seconds adds 1.8 degrees.
        if (!MatchWon()) {
            engine::Transform& t = transform();
            t.SetEulerAngles(t.eulerAngles() + engine::Vector3(0.f, speed * engine::Time::deltaTime(), 0.f));
        }
        if (MatchStopped()) co_return;
        co_await engine::NextFrame();
    }
}

} // namespace floatfall
