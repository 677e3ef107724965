#include "screens/popups/RevivePopup.h"
#include "tests/ads/AdsTest.h"
#include "tests/match/support/SmallMatch.h"
#include "tests/screens/settings/FrameStackScene.h"

#include "screens/settings/YesNoPopup.h"

#include "ads/placements/AdsCenter.h"
#include "ads/units/Media.h"

#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/RectTransform.h"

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

/// The revive as a player meets it in a window: the advertisement stays on screen until its close
/// button is tapped, loads take a while, and every button is pressed by a tap through the event
/// system.
class ReviveByTouch : public Revive {
protected:
    static constexpr int StartCoins = 500;

    void SetUp() override {
        Revive::SetUp();
        Windowed("always");
        engine::ScriptedInput::Activate();
        tarvix::common::Settings::SetCoin(StartCoins);
    }
    void TearDown() override {
        engine::ScriptedInput::Deactivate();
        Revive::TearDown();
    }
    static void Windowed(std::string_view text) { ConfigureAds(text, 7u, true); }

    /// Where the frame's button at `path` sits on the screen.
    static engine::Vector2 Centre(tarvix::common::MonoFrame& frame, const char* path) {
        engine::Transform* button = frame.transform().Find(path);
        EXPECT_NE(button, nullptr) << path;
        return button ? button->gameObject().GetComponent<engine::RectTransform>()->worldRect().center()
                      : engine::Vector2(0.f);
    }
    /// A tap, and a few frames for the press, the release and an opening or closing animation.
    void Tap(engine::Vector2 at, int frames = 20) {
        engine::ScriptedInput::Tap(at);
        Frames(frames);
    }
    void TapClose() {
        const auto layout = engine::sdk::AdOverlayLayout::For(static_cast<float>(engine::Screen::width()),
                                                              static_cast<float>(engine::Screen::height()),
                                                              engine::sdk::BannerPosition::BottomCenter);
        Tap(layout.closeCentre);
    }
    /// The player is down and the popup has frozen the match, its buttons grown in.
    void PopupFrozen() {
        PlayerDiesIn(4);
        Frames(61 + 20);
        ASSERT_NE(Popup(), nullptr);
        ASSERT_EQ(engine::Time::timeScale(), 0.f);
    }
    /// The revive popup declined by its button: the match is lost, paid and running again.
    void DeclineLoses() {
        RevivePopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_NEAR(popup->mainC->transform().localScale().x, 1.f, 1e-3f) << "the panel is shown";
        Tap(Centre(*popup, "Panel/NoThanks"));
        EXPECT_TRUE(IsState(GameState::Lose));
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(tarvix::common::Settings::Coin(), StartCoins + Game::GetBonus(5));
        EXPECT_EQ(stack->Current(), nullptr);
    }
    /// REVIVE tapped with no video loaded: the notice opens over the frozen popup, grows in, and its
    /// OK brings the popup back.
    void NoticeComesAndGoes() {
        Tap(Centre(*Popup(), "Panel/Revive"));
        auto* notice = dynamic_cast<YesNoPopup*>(stack->Current());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->title->text, "Ads not load!");
        EXPECT_NEAR(notice->mainC->transform().localScale().x, 1.f, 1e-3f) << "the notice has grown in";
        Tap(Centre(*notice, "Panel/Buttons/Yes"));
        ASSERT_NE(Popup(), nullptr) << "the notice is gone and the popup is back";
        EXPECT_NEAR(Popup()->mainC->transform().localScale().x, 1.f, 1e-3f) << "as it was, not growing again";
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
    }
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

TEST_F(ReviveByTouch, TouchesOnTheVideoNeverReachThePopupAndAWatchedVideoRevives) {
    PopupFrozen();
    RevivePopup* popup = Popup();
    const engine::Vector2 decline = Centre(*popup, "Panel/NoThanks");
    const engine::Vector2 revive = Centre(*popup, "Panel/Revive");
    Tap(revive);
    ASSERT_TRUE(engine::sdk::AdMediation::Shown());
    // Taps all over the video, on the popup's buttons below it among them.
    for (engine::Vector2 at : {decline, revive, decline + engine::Vector2(0.f, 30.f)})
        Tap(at, 60);
    EXPECT_TRUE(IsState(GameState::Playing));
    EXPECT_EQ(Popup(), popup);
    // Watched to the end ("Reward earned!"), then a few seconds before the player closes it: the
    // match waits under the video.
    Frames(60 * 16);
    ASSERT_TRUE(engine::sdk::AdMediation::Shown());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(player->activeSelf());
    TapClose();
    EXPECT_FALSE(engine::sdk::AdMediation::Shown());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(IsState(GameState::Playing));
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(game->Alive(), 5);
    EXPECT_EQ(stack->Current(), nullptr);
}

TEST_F(ReviveByTouch, AVideoClosedEarlyOrNotShownLeavesThePopupAndItsNoticeWorksWhileFrozen) {
    for (bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "closed early" : "failed to show");
        TearDown();
        SetUp();
        PopupFrozen();
        Windowed(shows ? "fill=1,latency=1.5" : "fill=1,latency=1.5,display-fail=1");
        Tap(Centre(*Popup(), "Panel/Revive"));
        ASSERT_EQ(engine::sdk::AdMediation::Shown().has_value(), shows);
        if (shows) {
            Frames(60 * 5);
            TapClose();
        }
        // Not revived: the popup is still there with the match frozen.
        EXPECT_FALSE(engine::sdk::AdMediation::Shown());
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_FALSE(player->activeSelf());
        // REVIVE again before the reload lands.
        ASSERT_FALSE(Media::RewardedLoaded());
        NoticeComesAndGoes();
        DeclineLoses();
    }
}

TEST_F(ReviveByTouch, AFailedReloadIsRetriedWhileFrozenAndTheNoticeWorks) {
    PopupFrozen();
    Tap(Centre(*Popup(), "Panel/Revive"));
    Frames(60 * 5);
    // Every reload from now on fails.
    Windowed("fill=0");
    TapClose();
    Frames(5);
    ASSERT_FALSE(Media::RewardedLoaded());
    NoticeComesAndGoes();
    // The retry two seconds after the failure comes although the match stands still.
    Windowed("fill=1");
    Frames(60 * 3);
    EXPECT_TRUE(Media::RewardedLoaded());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    DeclineLoses();
}

} // namespace
