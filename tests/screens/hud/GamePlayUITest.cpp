/*
 * Checks the counter of characters still in the match: its text as bots arrive and characters die,
 * and its visibility once the match is won or lost. A last test covers the back action, which
 * loads the match scene anew. The tests load the scene through HudScene, script deaths with Kill
 * and read the label from the scene's GamePlayUI.
 */
#include "screens/hud/GamePlayUI.h"
#include "tests/screens/hud/HudScene.h"

#include "framework/settings/Settings.h"

#include <string>
#include <vector>

using namespace floatfall;
using tarvix::common::GameState;
using tarvix::common::Settings;

namespace {

class AliveCounter : public hudtest::HudScene {
protected:
    // Looked up on every call, so the result stays right after Back() has replaced the scene's
    // objects.
    GamePlayUI& Hud() const { return *engine::FindGameObject("GamePlayUI")->GetComponent<GamePlayUI>(); }
    std::string Shown() const { return Hud().alive->text; }
    bool Visible() const { return Hud().aliveG->activeInHierarchy(); }
};

TEST_F(AliveCounter, RisesWithEachArrivalAndFallsWithEachDeath) {
    Game& game = Load();
    Frames(1);
    EXPECT_EQ(Shown(), "1");
    std::vector<std::string> seen{Shown()};
    // Records a value when it differs from the last one seen, so arrival timing does not matter
    // but a skipped or repeated number fails.
    for (int i = 0; i < 600 && !Root().IsState(GameState::Playing); ++i) {
        Frames(1);
        if (Shown() != seen.back()) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4"}));
    Kill(Bots(game)[0]);
    EXPECT_EQ(Shown(), "3");
    EXPECT_TRUE(Visible());
}

TEST_F(AliveCounter, HidesWhenTheLastBotsDeathWins) {
    Game& game = Load();
    PlayUntilStarted();
    const auto bots = Bots(game);
    Kill(bots[0]);
    Kill(bots[1]);
    EXPECT_EQ(Shown(), "2");
    Kill(bots[2]);
    EXPECT_TRUE(Root().IsState(GameState::Win));
    EXPECT_FALSE(Visible());
}

TEST_F(AliveCounter, StaysHiddenAfterALossWhileTheBotsPlayOn) {
    Game& game = Load();
    PlayUntilStarted();
    const auto bots = Bots(game);
    // With only two others left no revive is offered: the death loses at once.
    Kill(bots[0]);
    Kill(game.player.get());
    ASSERT_TRUE(Root().IsState(GameState::Lose));
    EXPECT_FALSE(Visible());
    Kill(bots[1]);
    Frames(30);
    EXPECT_FALSE(Visible());
}

TEST_F(AliveCounter, BackStartsTheMatchSceneAgainAtTheStoredLevel) {
    const struct {
        bool started;
        int level;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started ? "during the match" : "in the waiting room");
        TearDown();
        SetUp();
        // Kept as an address to compare with the new instance; it is not dereferenced after the
        // reload.
        const Game* first = &Load();
        if (c.started) PlayUntilStarted();
        Hud().Back();
        Frames(1);
        const Game* again = Game::Instance();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, first);
        EXPECT_TRUE(Root().IsState(GameState::None));
        // Leaving from the waiting room keeps level 0, while a started match has already moved the
        // stored level to 1.
        EXPECT_EQ(Settings::CurrentLevel(), c.level);
        EXPECT_TRUE(Visible());
    }
}

} // namespace
