#pragma once

#include "match/game/Game.h"
#include "match/hits/TakeHit.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "tests/support/EngineTest.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"

#include <vector>

namespace hudtest {

/// The shipped match scene, played headless at 60 frames per second, with deaths scripted.
class HudScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        engine::RegisterSceneFile(1, "Match");
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    floatfall::Game& Load() {
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
        return *floatfall::Game::Instance();
    }
    static tarvix::common::GameManager& Root() { return *tarvix::common::GameManager::Instance(); }
    /// Frames until the waiting room has started the match (at most 10 s).
    void PlayUntilStarted() {
        for (int i = 0; i < 600 && !Root().IsState(tarvix::common::GameState::Playing); ++i)
            Frames(1);
        ASSERT_TRUE(Root().IsState(tarvix::common::GameState::Playing));
    }
    static std::vector<engine::GameObject*> Bots(const floatfall::Game& game) {
        std::vector<engine::GameObject*> bots;
        for (const auto& c : game.characters)
            if (c != game.player) bots.push_back(c.get());
        return bots;
    }
    /// A scripted death as a weapon deals it.
    static void Kill(engine::GameObject* character) {
        character->GetComponent<floatfall::TakeHit>()->Die();
        character->SetActive(false);
    }
};

} // namespace hudtest
