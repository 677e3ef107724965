#include "match/game/Game.h"
#include "match/movement/Mover.h"
#include "match/hits/TakeHit.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"
#include "tests/support/EngineTest.h"

#include "engine/content/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/sdk/AdConfig.h"
#include "engine/sdk/AdMediation.h"

#include <string>

using namespace floatfall;
using tarvix::common::GameManager;
using tarvix::common::GameState;

namespace {

/// The shipped match scene at a level counter of each arena, with nobody touching the screen.
class IdlePlayerTest : public testsupport::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        engine::RegisterSceneFile(1, "Match");
        // No video ever loads, so the player's death offers no revive and ends the match.
        std::string unused;
        engine::sdk::AdMediation::Configure(*engine::sdk::AdConfig::Parse("none", unused), 1u, false);
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    /// Loads the match at `level` and runs the waiting room out; null when the match never starts.
    GameManager* StartMatch(int level) {
        engine::Random::InitState(5);
        tarvix::common::Settings::SetCurrentLevel(level);
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
        GameManager* root = GameManager::Instance();
        if (!Game::Instance() || !root) return nullptr;
        for (int i = 0; i < 600 && !root->IsState(GameState::Playing); ++i)
            Frames(1);
        return root->IsState(GameState::Playing) ? root : nullptr;
    }

    /// Plays on while the match lasts, `seconds` at most; the seconds played.
    int PlayOn(const GameManager& root, int seconds) {
        int frames = 0;
        while (frames < 60 * seconds && root.IsState(GameState::Playing)) {
            Frames(1);
            ++frames;
        }
        return frames / 60;
    }
};

TEST_P(IdlePlayerTest, APlayerWhoNeverTouchesTheScreenLosesWithinAMinute) {
    GameManager* root = StartMatch(GetParam());
    ASSERT_NE(root, nullptr);
    // Some hazard reaches the start point: standing still is no way to win.
    const int seconds = PlayOn(*root, 60);
    EXPECT_TRUE(root->IsState(GameState::Lose)) << "still playing after " << seconds << " s";
    EXPECT_TRUE(Game::Instance()->player->GetComponent<TakeHit>()->isDie);
}

// The circle's centre sinks first; whatever stood there, the rotating blades' hub included, must go
// down with it, or a character that lands on it outlasts every hazard and the match never ends.
TEST_F(IdlePlayerTest, NothingAtTheCircleCentreOutlastsItsDisc) {
    for (const int level : {5, 35}) {
        for (const float x : {0.f, 0.45f}) {
            SCOPED_TRACE(testing::Message() << "level " << level + 1 << ", standing at x " << x);
            GameManager* root = StartMatch(level);
            ASSERT_NE(root, nullptr);
            engine::GameObject& player = *Game::Instance()->player;
            ASSERT_TRUE(player.GetComponent<Mover>()->agent.get()->Warp(engine::Vector3(x, 0.f, 0.f)));
            const int seconds = PlayOn(*root, 30);
            EXPECT_TRUE(root->IsState(GameState::Lose)) << "still playing after " << seconds << " s";
        }
    }
}

std::string ArenaAt(const ::testing::TestParamInfo<int>& info) {
    const char* names[] = {"Circle", "Train", "Square"};
    return std::string(names[(info.param / 10) % 3]) + "AtLevel" + std::to_string(info.param + 1);
}

// One level of each arena once every bot spawn point is used, the circle again with its extra blades.
INSTANTIATE_TEST_SUITE_P(Shipped, IdlePlayerTest, ::testing::Values(5, 15, 25, 35), ArenaAt);

} // namespace
