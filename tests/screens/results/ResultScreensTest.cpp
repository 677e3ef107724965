/*
 * These tests play a small match to its end and follow the player from the result screen to the
 * home scene, checking coins, analytics events, stacked frames and home loads on the way. Table
 * tests rebuild the world for each case with Engine::Reset and SetUp, then set up ads, start the
 * match, arrange stored counters or an elite, end the match and wait for the screen. That order
 * matters: ads are configured before Start, which runs frames for them to load, and an elite can
 * be set once Start has built the game. Screens are driven either by calling their handlers
 * directly or by scripted fingers on the real buttons. Expected balances are offsets from
 * StartCoins, so a payout made twice or lost shows up as a wrong total.
 */
#include "screens/popups/RateMePopup.h"
#include "screens/popups/RewardPopup.h"
#include "screens/results/ResultScreen.h"
#include "screens/settings/YesNoPopup.h"
#include "tests/screens/results/ResultMatch.h"

#include "ads/units/Media.h"

#include "framework/settings/Settings.h"
#include "framework/utilities/RippleButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace floatfall;
using tarvix::common::Settings;

namespace {

// Adds two helpers to the shared match fixture: one reaches the result screen, the other counts
// events by the words they contain.
class ResultScreens : public resultstest::ResultMatch {
protected:
    /// The result screen on top, after a second of game time has passed since the end.
    ResultScreen* OpenResult(bool win, int position = 0) {
        Finish(win, position);
        // The screen appears after one second, which is 60 frames; the extra frame keeps the wait
        // clear of the boundary. If another frame covers the result by then, such as the rating
        // popup, Top returns null.
        Frames(61);
        return Top<ResultScreen>();
    }
    /// How many analytics events contain every one of `words`.
    static int EventsWith(std::initializer_list<const char*> words) {
        // Matching is by substring in any order, so the words may come from an event's name or its
        // parameters. An event counts once however often a word occurs in it.
        const std::vector<std::string> events = Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return std::all_of(words.begin(), words.end(),
                               [&](const char* w) { return e.find(w) != std::string::npos; });
        }));
    }
};

// Coins are paid at the end of the match, not when the screen opens. The screen then shows the
// paid amount and its triple: a win shows 100 and 300, a loss at position 8 shows 30 and 90, and a
// loss at 9 or 0 shows 1 and 3.
TEST_F(ResultScreens, OpenASecondAfterTheEndWithThePaidAndTheTripledCoins) {
    const struct {
        bool win;
        int position;
        const char* placement;
        int paid;
    } cases[] = {
        {true, 1, "win", 100},
        {false, 8, "lose", 30},
        {false, 9, "lose", 1},
        {false, 0, "lose", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " at " + std::to_string(c.position));
        // Reset drops the previous case's world, and calling SetUp again registers the home scene,
        // zeroes homeLoads and puts the balance back to 1000. Without it, payouts would add up
        // across cases.
        engine::Engine::Reset();
        SetUp();
        Start(8);
        Finish(c.win, c.position);
        // The match has paid its coins; the screen waits a second of game time.
        EXPECT_EQ(Settings::Coin(), StartCoins + c.paid);
        // Checking at 59 frames and again at 61 brackets the one-second delay without depending on
        // the exact frame in which the screen opens.
        Frames(59);
        EXPECT_EQ(stack->Current(), nullptr);
        Frames(2);
        ResultScreen* screen = Top<ResultScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->Placement(), c.placement);
        EXPECT_EQ(screen->currentCoin->text, std::to_string(c.paid));
        EXPECT_EQ(screen->coin->text, std::to_string(3 * c.paid));
        // Opening the screen must not pay again, and the tripled figure is just an offer at this
        // point: after a win the balance is still 1100.
        EXPECT_EQ(Settings::Coin(), StartCoins + c.paid);
    }
}

TEST_F(ResultScreens, TheTripleOfferShowsOnlyWithAVideoLoaded) {
    for (const char* ads : {"always", "none"}) {
        SCOPED_TRACE(ads);
        engine::Engine::Reset();
        SetUp();
        ConfigureAds(ads);
        Start(3);
        ResultScreen* screen = OpenResult(false, 4);
        ASSERT_NE(screen, nullptr);
        const bool video = std::string(ads) == "always";
        // The two groups exclude each other: x3 holds the offer when a video is loaded, claim
        // takes its place when there is none.
        EXPECT_EQ(screen->x3->activeSelf(), video);
        EXPECT_EQ(screen->claim->activeSelf(), !video);
    }
}

TEST_F(ResultScreens, WithoutAVideoTheTripleButtonOnlyShowsTheNotice) {
    // Set before Start, because the ad units do their loading during the frames that Start runs.
    ConfigureAds("none");
    Start(3);
    ResultScreen* screen = OpenResult(true);
    ASSERT_NE(screen, nullptr);
    screen->X3Coin();
    Frames(60);
    // The notice lies over the screen; availability is still reported; nothing is paid.
    YesNoPopup* notice = Top<YesNoPopup>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title->text, "Ads not load!");
    EXPECT_EQ(EventsWith({"video_ads_available", "Rewarded", "win", "not_available"}), 1);
    // The win's own 100 coins are there already; a triple paid without a video would bring the
    // balance to 1300.
    EXPECT_EQ(Settings::Coin(), StartCoins + 100);
    EXPECT_EQ(homeLoads, 0);
}

TEST_F(ResultScreens, LeavingShowsAnInterstitialUnlessAnEliteRewardFollows) {
    for (bool elite : {false, true}) {
        SCOPED_TRACE(elite ? "elite in progress" : "no elite");
        engine::Engine::Reset();
        SetUp();
        Start(3);
        if (elite) {
            // AdvanceElite writes into the running game, so it has to follow Start, and it has to
            // come before the way out, where the elite decides what opens next.
            ASSERT_NE(AdvanceElite(), nullptr);
        }
        ResultScreen* screen = OpenResult(false, 3);
        ASSERT_NE(screen, nullptr);
        // Without a loaded interstitial, the zero expected in the elite case would prove nothing
        // about the elite rule.
        ASSERT_TRUE(Media::InterstitialLoaded());
        // Drops the events of the match itself, so that the counts below cover just what leaving
        // causes.
        ClearEvents();
        screen->Home();
        // A second call in the same frame, as another button bound to it would make, is ignored: it
        // neither cuts the interstitial's time short nor opens anything.
        screen->Home();
        Frames(5);
        // Five frames in, the home scene must still be waiting; by frame 30 it has loaded, unless
        // the elite's reward popup stands in the way.
        EXPECT_EQ(homeLoads, 0);
        Frames(25);
        EXPECT_EQ(EventsWith({"video_ads_started", "Interstitial", "lose"}), elite ? 0 : 1);
        EXPECT_EQ(homeLoads, elite ? 0 : 1);
        EXPECT_EQ(Top<RewardPopup>() != nullptr, elite);
    }
}

/// Two fingers on the screen's buttons in the same frame: the first way out is taken, the second
/// finger changes nothing (no second reward popup, interstitial, payout or home load).
TEST_F(ResultScreens, TwoFingersOnTheWayOutInOneFrameLeaveOnce) {
    // Paths from the result screen's root. The X3 buttons are used in the cases with a video
    // loaded, the Claim button in the case without one.
    const char* const noThanks = "Panel/X3/NoThanks";
    const char* const triple = "Panel/X3/Triple/Body";
    const char* const next = "Panel/Claim/Continue/Body";
    const struct {
        const char* way;
        const char* ads;
        const char* first;
        const char* second;
        bool elite;
        // Totals expected once both fingers have been handled. Every case is a loss at position 1,
        // which pays 100; a watched triple video adds 200, giving the 300 of the last row.
        int rewardPopups, interstitials, videos, homeLoads, coinsAdded;
    } cases[] = {
        {"both on no thanks", "always", noThanks, noThanks, false, 0, 1, 0, 1, 100},
        {"both on no thanks, elite next", "always", noThanks, noThanks, true, 1, 0, 0, 0, 100},
        {"both on continue, elite next", "none", next, next, true, 1, 0, 0, 0, 100},
        {"no thanks, then triple", "always", noThanks, triple, false, 0, 1, 0, 1, 100},
        {"no thanks, then triple, elite next", "always", noThanks, triple, true, 1, 0, 0, 0, 100},
        // The video was asked for first: it pays, and the closing screen opens no second popup.
        {"triple, then no thanks, elite next", "always", triple, noThanks, true, 1, 0, 1, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        engine::Engine::Reset();
        SetUp();
        ConfigureAds(c.ads);
        // Activated after the reset and before the match starts, and switched off again at the end
        // of each case.
        engine::ScriptedInput::Activate();
        Start(3);
        if (c.elite) {
            ASSERT_NE(AdvanceElite(), nullptr);
        }
        ResultScreen* screen = OpenResult(false, 1);
        ASSERT_NE(screen, nullptr);
        // The panel has grown in.
        Frames(30);
        ClearEvents();
        // A missing button is recorded with EXPECT and yields a zero point, because ASSERT cannot
        // be used in a lambda that returns a value.
        const auto centre = [&](const char* path) {
            engine::Transform* button = screen->transform().Find(path);
            EXPECT_NE(button, nullptr) << path;
            return button ? button->gameObject().GetComponent<engine::RectTransform>()->worldRect().center()
                          : engine::Vector2(0.f);
        };
        // Both fingers go down in one frame and lift in the next.
        engine::ScriptedInput::Tap(centre(c.first), 0);
        // The second finger has its own index and lands 4 units to the side, so two taps aimed at
        // the same button are still distinct touches.
        engine::ScriptedInput::Tap(centre(c.second) + engine::Vector2(4.f, 0.f), 1);
        // Long enough for a video the second finger might have started to play out.
        Frames(60 * 16);
        // The whole stack is searched, not just its top, so a second reward popup hidden beneath
        // the first would be counted too.
        const auto& frames = stack->GetFrames();
        const auto rewards = std::count_if(frames.begin(), frames.end(), [](const auto& frame) {
            return dynamic_cast<RewardPopup*>(frame.get()) != nullptr;
        });
        EXPECT_EQ(rewards, c.rewardPopups);
        EXPECT_EQ(EventsWith({"video_ads_started", "Interstitial"}), c.interstitials);
        EXPECT_EQ(EventsWith({"video_ads_started", "Rewarded"}), c.videos);
        EXPECT_EQ(homeLoads, c.homeLoads);
        EXPECT_EQ(Settings::Coin(), StartCoins + c.coinsAdded);
        engine::ScriptedInput::Deactivate();
    }
}

// The popup is asked for at level 10 with a rate count of 0 and at level 20 with a count of 1, as
// long as the player has not rated. The other rows each break one of these conditions.
TEST_F(ResultScreens, TheRatingPopupOpensOverTheResultOnlyAtItsLevels) {
    const struct {
        int level;
        int rateCount;
        bool rated;
        bool asked;
    } cases[] = {
        {10, 0, false, true},  {11, 0, false, false}, {9, 0, false, false}, {20, 1, false, true},
        {20, 0, false, false}, {10, 1, false, false}, {10, 0, true, false}, {20, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " count " + std::to_string(c.rateCount) +
                     (c.rated ? " rated" : ""));
        engine::Engine::Reset();
        SetUp();
        // The match moves the stored counter on when it starts.
        Settings::SetCurrentLevel(c.level - 1);
        Settings::SetRateCount(c.rateCount);
        Settings::SetRated(c.rated);
        Start(3);
        Finish(false, 4);
        Frames(61);
        const auto& frames = stack->GetFrames();
        // Two frames mean the result with the rating popup over it, one means the result alone.
        // This has to be an ASSERT, since frames[0] is read next.
        ASSERT_EQ(frames.size(), c.asked ? 2u : 1u);
        EXPECT_NE(dynamic_cast<LoseUI*>(frames[0].get()), nullptr);
        if (c.asked) {
            EXPECT_NE(Top<RateMePopup>(), nullptr);
            // The result screen waits paused under it.
            EXPECT_FALSE(frames[0]->gameObject().activeSelf());
        }
    }
}

TEST_F(ResultScreens, TheJoystickShowsWhenTheMatchStarts) {
    // The match is put together by hand instead of through Start, because the joystick must be
    // attached to the manager before StartGame runs.
    stack = settingstest::MakeFrameStack();
    Build(3, false);
    ui = engine::GameObject::Create("UIManager", &root->gameObject().transform())->AddComponent<UIManager>();
    root->Managers().emplace_back(ui);
    engine::GameObject* joystick = engine::GameObject::Create("Joystick");
    joystick->SetActive(false);
    ui->joystick = joystick;
    root->StartGame();
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_EQ(UIManager::Instance(), ui);
}

/// Every way from the end of a match to the home screen: the balance ends at what the match paid
/// plus what a watched video added, never a coin more or less, and the home scene loads once.
TEST_F(ResultScreens, EveryWayOutLeadsHomeOnceWithNoCoinLostOrDoubled) {
    using Steps = std::function<void()>;
    // Frames are looked up when a step runs, not when the table is built: each case resets the
    // engine, and the top of the stack changes between steps.
    const auto result = [this] { return Top<ResultScreen>(); };
    const auto reward = [this] { return Top<RewardPopup>(); };
    // Sixteen seconds of frames, enough for a rewarded video to play out and its closing to be
    // handled.
    const int video = 60 * 16;
    const struct {
        const char* way;
        const char* ads;
        int rewardCountBefore; // -1: no elite in progress
        int coinsAdded;
        Steps steps;
    } cases[] = {
        {"continue without a video", "none", -1, 100, [&] { result()->Home(); }},
        {"no thanks", "always", -1, 100, [&] { result()->Home(); }},
        {"triple by video", "always", -1, 300,
         [&] {
             result()->X3Coin();
             Frames(video);
         }},
        {"video closed early, then no thanks", "always,watch=early", -1, 100,
         [&] {
             result()->X3Coin();
             Frames(video);
             // This ASSERT leaves just the lambda, not the test; the checks at the end of the loop
             // still run for the case.
             ASSERT_EQ(homeLoads, 0);
             result()->Home();
         }},
        {"elite progress, then great", "always", 1, 100,
         [&] {
             result()->Home();
             Frames(30);
             reward()->Late();
         }},
        {"triple by video, elite progress, then close", "always", 2, 300,
         [&] {
             result()->X3Coin();
             Frames(video);
             ASSERT_EQ(homeLoads, 0);
             reward()->OnClose();
         }},
        {"elite ready, unlock by video", "always", 4, 100,
         [&] {
             result()->Home();
             Frames(30);
             reward()->UnlockCharacter();
             Frames(video);
         }},
        {"elite ready, later", "always", 4, 100,
         [&] {
             result()->Home();
             Frames(30);
             reward()->Late();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        engine::Engine::Reset();
        SetUp();
        ConfigureAds(c.ads);
        Start(3);
        if (c.rewardCountBefore >= 0) {
            // With an elite set, a stored count of 1 or 2 leads to the progress view and 4 to the
            // unlock offer. It must be stored before the player leaves the result screen.
            Settings::SetRewardCount(c.rewardCountBefore);
            ASSERT_NE(AdvanceElite(), nullptr);
        }
        Finish(true);
        Frames(61);
        ASSERT_NE(Top<ResultScreen>(), nullptr);
        c.steps();
        // Gives the last step time to close its frame, show any interstitial and load the home
        // scene before the totals are read.
        Frames(60);
        EXPECT_EQ(homeLoads, 1);
        EXPECT_EQ(Settings::Coin(), StartCoins + c.coinsAdded);
    }
}

// Walks through both once-only offers in one match, the triple on the result screen and then the
// unlock on the reward popup. Closing the video early must leave the same frame open with its
// button used up.
TEST_F(ResultScreens, AVideoClosedEarlyLeavesItsOnceOnlyButtonLookingSpent) {
    ConfigureAds("always,watch=early");
    Start(3);
    Settings::SetRewardCount(4);
    ASSERT_NE(AdvanceElite(), nullptr);
    Finish(true);
    Frames(61);
    // Tolerates a null frame or an unknown path by returning null, which the ASSERT in the loop
    // then reports.
    const auto button = [](tarvix::common::MonoFrame* frame, const char* path) {
        engine::Transform* found = frame ? frame->transform().Find(path) : nullptr;
        return found ? found->gameObject().GetComponent<tarvix::common::RippleButton>() : nullptr;
    };
    const auto looksSpent = [](tarvix::common::RippleButton* b) {
        return b->GetComponent<engine::Image>()->tint() == tarvix::common::RippleButton::InactiveTint;
    };
    // The triple offer, then the elite's unlock: each video is closed early and pays nothing.
    for (const char* path : {"Panel/X3/Triple/Body", "Panel/Claim/Unlock/Body"}) {
        SCOPED_TRACE(path);
        // MonoFrame is the common base, so the same loop body serves the result screen in the
        // first pass and the reward popup in the second.
        tarvix::common::MonoFrame* top = Top<tarvix::common::MonoFrame>();
        tarvix::common::RippleButton* offer = button(top, path);
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(looksSpent(offer));
        offer->Click();
        Frames(60 * 16);
        ASSERT_EQ(Top<tarvix::common::MonoFrame>(), top) << "still on the same screen";
        EXPECT_FALSE(offer->canAct());
        EXPECT_TRUE(looksSpent(offer));
        // True in the first pass only: leaving the result opens the reward popup that the second
        // path belongs to. In the second pass the cast gives null and the popup stays open, so
        // home is never loaded.
        if (auto* result = Top<ResultScreen>()) {
            result->Home();
            Frames(30);
        }
    }
    EXPECT_EQ(homeLoads, 0);
}

TEST_F(ResultScreens, UnlockingTheReadyEliteMakesItOwnedAndInUse) {
    Start(3);
    Settings::SetRewardCount(4);
    CharacterData* elite = AdvanceElite();
    ASSERT_NE(elite, nullptr);
    Finish(true);
    Frames(61);
    Top<ResultScreen>()->Home();
    Frames(30);
    ASSERT_NE(Top<RewardPopup>(), nullptr);
    // Being ready and being owned are separate states: leaving the result makes the elite
    // available, but it becomes owned and in use only after the unlock video has played.
    EXPECT_TRUE(elite->UnlockedElite());
    EXPECT_FALSE(elite->Unlocked());
    Top<RewardPopup>()->UnlockCharacter();
    Frames(60 * 16);
    EXPECT_TRUE(elite->Unlocked());
    EXPECT_TRUE(elite->Used());
    EXPECT_EQ(homeLoads, 1);
}

} // namespace
