#pragma once

#include "match/game/Game.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"

namespace hazardtest {

/// A root manager whose state the test sets and a match controller reachable through
/// Game::Instance() whose own set-up never runs (its object stays inactive): the test fills the
/// alive list it needs. The match phases are broadcast as the root manager would.
class HazardTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        root = engine::GameObject::Create("GameManager")->AddComponent<tarvix::common::GameManager>();
        engine::GameObject* holder = engine::GameObject::Create("Game");
        holder->SetActive(false);
        game = holder->AddComponent<floatfall::Game>();
        root->managers.push_back(game);
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    void StartMatch() {
        root->SetState(tarvix::common::GameState::Playing);
        tarvix::common::EventDispatcher::Instance().Dispatch(tarvix::common::EventKey::MANAGER_STARTGAME);
    }
    void EndMatch(tarvix::common::GameState state) {
        tarvix::common::EventDispatcher::Instance().Dispatch(state == tarvix::common::GameState::Win
                                                                 ? tarvix::common::EventKey::MANAGER_WIN
                                                                 : tarvix::common::EventKey::MANAGER_LOSE);
        root->SetState(state);
    }
    /// `count` characters alive (plain objects).
    void Alive(int count) {
        game->characters.clear();
        for (int i = 0; i < count; ++i)
            game->characters.emplace_back(engine::GameObject::Create("Character"));
    }

    tarvix::common::GameManager* root = nullptr;
    floatfall::Game* game = nullptr;
};

} // namespace hazardtest
