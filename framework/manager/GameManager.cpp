/*
 * Runs one match phase at a time: each phase method fans a callback out over the listed managers,
 * dispatches the matching event, and then, except in Init, stores the new state. Init runs once
 * the root is stored, either from Awake or from an earlier Instance lookup, whichever comes first.
 * Losing or gaining focus and quitting write the preferences out.
 */
#include "framework/manager/GameManager.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace tarvix::common {

namespace {
// One callback per phase, made once and reused.
const ActionManager initAction = [](IManager& m) { m.Init(); };
const ActionManager startAction = [](IManager& m) { m.StartGame(); };
const ActionManager winAction = [](IManager& m) { m.Win(); };
const ActionManager loseAction = [](IManager& m) { m.Lose(); };
const ActionManager replayAction = [](IManager& m) { m.RePlay(); };
const ActionManager nextAction = [](IManager& m) { m.Next(); };
} // namespace

GameManager* GameManager::Instance() {
    if (!instance) {
        if (GameManager* found = engine::FindObjectOfType<GameManager>()) {
            // Stored before Init runs, so a manager that asks for the root during its own Init
            // gets this object instead of starting a second search and a nested Init.
            instance = found;
            found->Init();
        }
    }
    return instance.get();
}

void GameManager::Awake() {
    // A root manager found earlier by Instance has run its Init already; a second one stays inert.
    if (instance) return;
    instance = this;
    Init();
}

void GameManager::RunAllAction(const ActionManager& actionManager) {
    // The size is read again on each round and entries are reached by index, because a phase call
    // may append through AddThread and reallocate the vector; a manager appended this way is still
    // reached in the same pass.
    for (std::size_t i = 0; i < managers.size(); ++i) {
        Manager* manager = managers[i].get();
        if (!manager) {
            engine::Log::Error("Manager not found");
            continue;
        }
        if (actionManager) actionManager(*manager);
    }
}

void GameManager::Init() {
    RunAllAction(initAction);
    SendEvent(EventKey::MANAGER_INIT, {});
}

void GameManager::StartGame() {
    RunAllAction(startAction);
    SendEvent(EventKey::MANAGER_STARTGAME, {});
    gameState = GameState::Playing;
}

void GameManager::Win() {
    // A match ends once: after Lose has stored its state, a late Win returns here without calling
    // managers or sending the event.
    if (gameState != GameState::Playing) return;
    RunAllAction(winAction);
    SendEvent(EventKey::MANAGER_WIN, {});
    // Written last, so it overrides any state a manager or listener set through SetState during
    // this call.
    gameState = GameState::Win;
}

void GameManager::Lose() {
    if (gameState != GameState::Playing) return;
    RunAllAction(loseAction);
    SendEvent(EventKey::MANAGER_LOSE, {});
    gameState = GameState::Lose;
}

void GameManager::RePlay() {
    RunAllAction(replayAction);
    SendEvent(EventKey::MANAGER_REPLAY, {});
    gameState = GameState::Playing;
}

void GameManager::Next() {
    RunAllAction(nextAction);
    SendEvent(EventKey::MANAGER_NEXT, {});
    gameState = GameState::Playing;
}

void GameManager::SendEvent(EventKey eventName, const EventPayload& data) {
    EventDispatcher::Instance().Dispatch(eventName, data);
}

void GameManager::Reload() {
    gameState = GameState::None;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

void GameManager::AddThread(Manager* manager) {
    // The root manager in its own list would call its own phases without end.
    if (manager == this) {
        engine::Log::Error("GameManager cannot drive itself as one of its managers");
        return;
    }
    // A null manager is listed too; RunAllAction then logs it and skips it in every phase.
    managers.emplace_back(manager);
    if (manager) manager->Init();
}

void GameManager::RemoveThread(Manager* manager) {
    auto it =
        std::find_if(managers.begin(), managers.end(), [&](const auto& m) { return m.get() == manager; });
    // Erasing shifts later entries down, so the remaining managers keep their relative order.
    if (it != managers.end()) managers.erase(it);
}

void GameManager::OnApplicationFocus(bool) {
    // The flag is ignored, so preferences are saved on gaining focus as well as on losing it.
    PrefStore::Save();
}
void GameManager::OnApplicationQuit() {
    PrefStore::Save();
}

ENGINE_REGISTER_TYPE(GameManager, "GameManager") {
    type.Field("gameState", &GameManager::gameState);
    type.Field("managers", &GameManager::managers);
}

} // namespace tarvix::common
