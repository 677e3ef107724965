#include "screens/popups/RevivePopup.h"
#include "tests/ads/AdsTest.h"
#include "tests/match/support/SmallMatch.h"
#include "tests/screens/settings/FrameStackScene.h"

#include "ads/placements/AdsCenter.h"
#include "ads/units/Media.h"

#include "framework/frames/StackUI.h"

#include "engine/core/Time.h"

using namespace floatfall;
using tarvix::common::GameState;

namespace {

/// A running match with the frame stack and the ad placements, rewarded videos always filled.
class Revive : public matchtest::SmallMatchOn<adstest::AdsTest> {
protected:
    void SetUp() override {
        SmallMatchOn::SetUp();
        stack = settingstest::MakeFrameStack();
        engine::GameObject::Create("AdsCenter")->AddComponent<AdsCenter>();
    }

    /// A match of `bots` bots in which the player dies once the rewarded video has loaded.
    void PlayerDiesIn(int bots) {
        Build(bots);
        Frames(12);
        ASSERT_TRUE(Media::RewardedLoaded());
        Kill(player);
    }
    RevivePopup* Popup() const { return dynamic_cast<RevivePopup*>(stack->Current()); }

    tarvix::common::StackUI* stack = nullptr;
};

TEST_F(Revive, DoingNothingLosesAboutFourSecondsAfterTheDeathWhileTheMatchIsFrozen) {
    PlayerDiesIn(4);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(IsState(GameState::Playing));
    // One second of game time with the content hidden, then the match freezes.
    Frames(1);
    EXPECT_FALSE(Popup()->main->activeSelf());
    Frames(60);
    EXPECT_TRUE(Popup()->main->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    const float frozenAt = engine::Time::time();
    // Three seconds of real time count down; game time stands still.
    Frames(175);
    EXPECT_TRUE(IsState(GameState::Playing));
    EXPECT_LT(Popup()->process->fillAmount, 0.1f);
    EXPECT_EQ(engine::Time::time(), frozenAt);
    Frames(10);
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    Frames(20);
    EXPECT_EQ(stack->Current(), nullptr);
}

TEST_F(Revive, WithOnlyTwoOthersLeftTheDeathLosesAtOnce) {
    Build(3);
    Frames(12);
    Kill(bots[0]);
    Kill(player);
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_EQ(stack->Current(), nullptr);
}

TEST_F(Revive, WatchingTheVideoBringsThePlayerBack) {
    PlayerDiesIn(4);
    Frames(61);
    Popup()->Revive();
    // The 15 s video plays in real time while the match stays frozen.
    Frames(60 * 16);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(IsState(GameState::Playing));
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(game->Alive(), 5);
    EXPECT_EQ(player->layer(), TakeHit::GraceLayer);
    Frames(20);
    EXPECT_EQ(stack->Current(), nullptr);
}

TEST_F(Revive, BotsFinishingTheMatchWhileThePopupIsHiddenLoseWithoutAVideo) {
    PlayerDiesIn(4);
    ASSERT_NE(Popup(), nullptr);
    // Before the popup shows, every bot but one falls: that one has won.
    Frames(10);
    for (int i = 0; i < 3; ++i)
        Kill(bots[i]);
    Frames(60);
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(PositionOf(bots[3]), 1);
    EXPECT_TRUE(game->IsStop());
}

TEST_F(Revive, AVideoFinishedAfterTheMatchEndedDoesNotBringThePlayerBack) {
    PlayerDiesIn(4);
    Frames(61);
    Popup()->Revive();
    // Whatever ends the match under the video, the player is not put back into it alone.
    for (int i = 0; i < 4; ++i)
        Kill(bots[i]);
    Frames(60 * 16);
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(game->Alive(), 0);
}

TEST_F(Revive, DecliningLosesAndUnfreezes) {
    PlayerDiesIn(4);
    Frames(61);
    Popup()->Lose();
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(game->Position(), 5);
}

} // namespace
