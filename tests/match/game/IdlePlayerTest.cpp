#include "match/game/Game.h"
#include "match/hits/TakeHit.h"
#include "match/movement/Mover.h"

#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"
#include "tests/screens/hud/HudScene.h"

#include "engine/core/Random.h"
#include "engine/sdk/AdConfig.h"
#include "engine/sdk/AdMediation.h"

#include <string>

using namespace floatfall;
using tarvix::common::GameState;

namespace {

/// The shipped match scene at a level counter of each arena, with nobody touching the screen.
class IdlePlayerTest : public hudtest::HudScene, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // No video ever loads, so the player's death offers no revive and ends the match.
        std::string unused;
        engine::sdk::AdMediation::Configure(*engine::sdk::AdConfig::Parse("none", unused), 1u, false);
    }

    /// Loads the match at `level` and runs the waiting room out.
    void StartMatch(int level) {
        engine::Random::InitState(5);
        tarvix::common::Settings::SetCurrentLevel(level);
        Load();
        ASSERT_NE(Game::Instance(), nullptr);
        PlayUntilStarted();
    }

    /// Plays on while the match lasts, `seconds` at most; the seconds played.
    int PlayOn(int seconds) {
        int frames = 0;
        while (frames < 60 * seconds && Root().IsState(GameState::Playing)) {
            Frames(1);
            ++frames;
        }
        return frames / 60;
    }
};

TEST_P(IdlePlayerTest, APlayerWhoNeverTouchesTheScreenLosesWithinAMinute) {
    ASSERT_NO_FATAL_FAILURE(StartMatch(GetParam()));
    // Some hazard reaches the start point: standing still is no way to win.
    const int seconds = PlayOn(60);
    EXPECT_TRUE(Root().IsState(GameState::Lose)) << "still playing after " << seconds << " s";
    EXPECT_TRUE(Game::Instance()->player->GetComponent<TakeHit>()->isDie);
}

// The circle's centre sinks first; whatever stood there, the rotating blades' hub included, must go
// down with it, or a character that lands on it outlasts every hazard and the match never ends.
TEST_F(IdlePlayerTest, NothingAtTheCircleCentreOutlastsItsDisc) {
    for (const int level : {5, 35}) {
        for (const float x : {0.f, 0.45f}) {
            SCOPED_TRACE(testing::Message() << "level " << level + 1 << ", standing at x " << x);
            ASSERT_NO_FATAL_FAILURE(StartMatch(level));
            engine::GameObject& player = *Game::Instance()->player;
            ASSERT_TRUE(player.GetComponent<Mover>()->agent.get()->Warp(engine::Vector3(x, 0.f, 0.f)));
            const int seconds = PlayOn(30);
            EXPECT_TRUE(Root().IsState(GameState::Lose)) << "still playing after " << seconds << " s";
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
