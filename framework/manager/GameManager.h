#pragma once

#include "framework/events/EventKey.h"
#include "framework/events/EventCallback.h"
#include "framework/manager/GameState.h"
#include "framework/manager/Manager.h"

#include "engine/core/Ref.h"

#include <vector>

namespace tarvix::common {

/// The root of the running game: owns the game state, drives the listed managers through the
/// phases of a match in list order and broadcasts each phase on the event hub. The state changes
/// only after the managers and the listeners have run, so they all still see the old one.
class GameManager : public Manager {
public:
    /// The stored root manager, or the one found in the loaded scenes (its Init runs then); null
    /// when there is none.
    static GameManager* Instance();

    std::vector<engine::Ref<Manager>>& Managers() { return managers; }
    /// The first listed manager of type T (or a subclass); null when there is none.
    template <class T> T* GetManager() const {
        for (const auto& m : managers)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    void Init() override;
    void StartGame() override;
    void Win() override;
    void Lose() override;
    void RePlay() override;
    void Next() override;

    void SendEvent(EventKey eventName, const EventPayload& data);
    void SetState(GameState state) { gameState = state; }
    bool IsState(GameState state) const { return gameState == state; }
    GameState State() const { return gameState; }
    /// State None, then the active scene is loaded again (at the end of the frame).
    void Reload();

    /// Applies `actionManager` to every listed manager in order; an absent entry is logged.
    void RunAllAction(const ActionManager& actionManager);
    /// Appends `manager` and runs its Init at once (no duplicate check).
    void AddThread(Manager* manager);
    /// Removes the first occurrence of `manager`, without calling it.
    void RemoveThread(Manager* manager);

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // Designer fields.
    GameState gameState = GameState::None;
    std::vector<engine::Ref<Manager>> managers;

private:
    static inline engine::Ref<GameManager> instance;
};

/// The cached `Instance` of a concrete manager class: asks the root manager for the first manager
/// of its type again whenever the cached one is absent or destroyed.
template <class T> class ManagerInstance {
public:
    static T* Instance() {
        if (!cached) {
            GameManager* root = GameManager::Instance();
            cached = root ? root->GetManager<T>() : nullptr;
        }
        return cached.get();
    }

private:
    static inline engine::Ref<T> cached;
};

} // namespace tarvix::common
