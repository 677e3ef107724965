#include "ads/placements/AdsCenter.h"
#include "ads/units/Media.h"
#include "screens/settings/GDPRPopup.h"
#include "screens/settings/YesNoPopup.h"
#include "tests/ads/AdsTest.h"
#include "tests/screens/settings/FrameStackScene.h"

#include "framework/countdown/TimeCountDown.h"
#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <cstdlib>
#include <string>
#include <vector>

using floatfall::AdsCenter;
using floatfall::Media;
using Lines = std::vector<std::string>;

namespace {

/// A canvas with the frame stack and the ad placements component, as the home scene has them.
class AdsCenterTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        stack = settingstest::MakeFrameStack();
    }

    /// Makes the component and lets the SDK start and every unit load.
    AdsCenter& StartCenter() {
        center = engine::GameObject::Create("AdsCenter")->AddComponent<AdsCenter>();
        Frames(12);
        ClearEvents();
        return *center;
    }

    /// A fresh engine with the stand-in set to `ads` and the device on or off line, then the component.
    AdsCenter& RestartCenter(const std::string& ads, bool online) {
        engine::Engine::Reset();
        SetUp();
        ConfigureAds(ads);
        SetOnline(online);
        return StartCenter();
    }

    /// The analytics lines that mention `part`.
    static Lines EventsWith(const std::string& part) {
        Lines lines;
        for (const std::string& e : Events())
            if (e.find(part) != std::string::npos) lines.push_back(e);
        return lines;
    }

    tarvix::common::StackUI* stack = nullptr;
    AdsCenter* center = nullptr;
};

} // namespace

TEST_F(AdsCenterTest, RewardedRequestReportsEveryStage) {
    const struct {
        const char* ads;
        bool online;
        int completes;
        Lines events;
    } cases[] = {
        {"always",
         true,
         1,
         {"video_ads_available Rewarded revive success 1", "video_ads_started Rewarded revive start 1",
          "video_ads_watch Rewarded revive Watched 1"}},
        {"always",
         false,
         1,
         {"video_ads_available Rewarded revive success 0", "video_ads_started Rewarded revive start 0",
          "video_ads_watch Rewarded revive Watched 0"}},
        {"none", true, 0, {"video_ads_available Rewarded revive not_available 1"}},
        {"none", false, 0, {"video_ads_available Rewarded revive not_available 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ads) + (c.online ? " online" : " offline"));
        AdsCenter& ads = RestartCenter(c.ads, c.online);
        int completes = 0;
        ads.ShowReward("revive", [&] { ++completes; });
        // The video lasts 15 s and is watched to the end.
        Frames(60 * 16);
        EXPECT_EQ(completes, c.completes);
        // A nothing-loaded run keeps failing its loads; only the request's own events count here.
        EXPECT_EQ(EventsWith("revive"), c.events);
    }
}

TEST_F(AdsCenterTest, ClosingEarlyPaysNothingAndTheNextFailedLoadReportsClose) {
    ConfigureAds("always,watch=early");
    AdsCenter& ads = StartCenter();
    int completes = 0, fails = 0;
    ads.ShowReward(
        "win", [&] { ++completes; }, [&] { ++fails; });
    // The video is closed at 6 s; from 5 s on every load fails, so the reload after the close fails.
    Frames(60 * 5);
    ConfigureAds("none");
    Frames(60 * 2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(Events(),
              (Lines{"video_ads_available Rewarded win success 1", "video_ads_started Rewarded win start 1",
                     "video_ads_watch Rewarded win Close 1"}));
}

TEST_F(AdsCenterTest, InterstitialRequestReportsEveryStage) {
    const struct {
        const char* ads;
        bool online;
        Lines events;
    } cases[] = {
        {"always",
         true,
         {"video_ads_available Interstitial lose success 1", "video_ads_started Interstitial lose start 1",
          "video_ads_watch Interstitial ingame watched 1"}},
        {"always",
         false,
         {"video_ads_available Interstitial lose success 0", "video_ads_started Interstitial lose start 0",
          "video_ads_watch Interstitial ingame watched 0"}},
        {"none", true, {"video_ads_available Interstitial lose not_available 1"}},
        {"none", false, {"video_ads_available Interstitial lose not_available 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ads) + (c.online ? " online" : " offline"));
        AdsCenter& ads = RestartCenter(c.ads, c.online);
        int completes = 0, fails = 0;
        ads.ShowInter(
            "lose", [&] { ++completes; }, [&] { ++fails; });
        // The interstitial lasts 5 s; the unit never runs a success action of its own.
        Frames(60 * 6);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(EventsWith("Interstitial"), c.events);
    }
}

TEST_F(AdsCenterTest, TheOfflineSwitchReachesEveryEvent) {
    engine::sdk::Reachability::SetOverride(std::nullopt);
    setenv("FLOATFALL_OFFLINE", "1", 1);
    AdsCenter& ads = StartCenter();
    ads.ShowReward("free_random_skin");
    ads.ShowBanner("home");
    unsetenv("FLOATFALL_OFFLINE");
    EXPECT_EQ(Events(), (Lines{"video_ads_available Rewarded free_random_skin success 0",
                               "video_ads_started Rewarded free_random_skin start 0"}));
}

TEST_F(AdsCenterTest, InterstitialsKeepTheirCooldown) {
    AdsCenter& ads = StartCenter();
    const Lines shown = {"video_ads_available Interstitial win success 1",
                         "video_ads_started Interstitial win start 1",
                         "video_ads_watch Interstitial ingame watched 1"};
    // First request of the launch: shown.
    ads.ShowInter("win");
    Frames(2);
    EXPECT_EQ(Events(), shown);
    // The 5 s interstitial ends and the next one loads.
    Frames(60 * 6);
    ASSERT_TRUE(Media::InterstitialLoaded());
    ClearEvents();
    // 30 s later: held back, no event at all.
    clock->AdvanceSeconds(30);
    ads.ShowInter("win");
    Frames(2);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Media::InterstitialLoaded());
    // 46 s after the first: shown again.
    clock->AdvanceSeconds(16);
    ads.ShowInter("win");
    Frames(2);
    EXPECT_EQ(Events(), shown);
}

TEST_F(AdsCenterTest, ASceneLoadKeepsTheCenterAndItsCooldown) {
    AdsCenter& ads = StartCenter();
    ads.ShowInter("win");
    Frames(60 * 6);
    ClearEvents();
    // The next scene brings its own copy, as every scene of the game does.
    engine::SceneManager::RegisterScene(1, "Next", [](engine::Scene&) {
        engine::GameObject::Create("AdsCenter")->AddComponent<AdsCenter>();
    });
    engine::SceneManager::LoadSceneImmediate(1);
    Frames(2);
    ASSERT_EQ(AdsCenter::Instance(), &ads);
    clock->AdvanceSeconds(30);
    ads.ShowInter("win");
    Frames(2);
    EXPECT_TRUE(Events().empty()) << "still within the 45 s of the first";
    clock->AdvanceSeconds(16);
    ads.ShowInter("win");
    Frames(2);
    EXPECT_EQ(EventsWith("Interstitial").size(), 3u);
}

TEST_F(AdsCenterTest, AnInterstitialRequestWithNothingLoadedStillRestartsTheCooldown) {
    ConfigureAds("none");
    AdsCenter& ads = StartCenter();
    ads.ShowInter("lose");
    EXPECT_EQ(Events(), Lines{"video_ads_available Interstitial lose not_available 1"});
    ClearEvents();
    clock->AdvanceSeconds(44);
    ads.ShowInter("lose");
    EXPECT_TRUE(Events().empty());
    clock->AdvanceSeconds(2);
    ads.ShowInter("lose");
    EXPECT_EQ(Events(), Lines{"video_ads_available Interstitial lose not_available 1"});
}

TEST_F(AdsCenterTest, TheFirstInterstitialOfALaunchIsNeverHeldBack) {
    // The previous launch showed one a second before it closed.
    tarvix::common::TimeCountDown previous(AdsCenter::INTER_KEY, 45);
    previous.Reset();
    clock->AdvanceSeconds(1);
    AdsCenter& ads = StartCenter();
    ads.ShowInter("elite_popup");
    Frames(2);
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().front(), "video_ads_available Interstitial elite_popup success 1");
}

TEST_F(AdsCenterTest, BannerIsShownOnlineAndOfflineButReportedOnlyOnline) {
    AdsCenter& ads = StartCenter();
    ads.ShowBanner("home");
    EXPECT_TRUE(engine::sdk::AdMediation::ShownBannerStrip());
    EXPECT_EQ(Events(),
              (Lines{"video_ads_started Banner home start 1", "video_ads_watch Banner home watched 1"}));
    ClearEvents();
    Media::HideAll();
    Media::DestroyAll();
    EXPECT_FALSE(engine::sdk::AdMediation::ShownBannerStrip());
    SetOnline(false);
    ads.ShowBanner("home");
    EXPECT_TRUE(engine::sdk::AdMediation::ShownBannerStrip());
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdsCenterTest, ConsentPopupOpensOnlyWhenNotGivenAndTheDialogApplies) {
    const struct {
        bool given;
        const char* consent;
        bool opens;
    } cases[] = {{false, "applies", true},
                 {false, "does-not-apply", false},
                 {false, "unknown", false},
                 {true, "applies", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.consent) + (c.given ? " given" : " not given"));
        engine::Engine::Reset();
        SetUp();
        ConfigureAds(std::string("always,consent=") + c.consent);
        tarvix::common::Settings::SetGdpr(c.given);
        StartCenter();
        EXPECT_EQ(dynamic_cast<floatfall::GDPRPopup*>(stack->Current()) != nullptr, c.opens);
    }
}

TEST_F(AdsCenterTest, AgreeingStoresTheConsentAndTellsTheSdk) {
    ConfigureAds("always,consent=applies");
    StartCenter();
    auto* popup = dynamic_cast<floatfall::GDPRPopup*>(stack->Current());
    ASSERT_NE(popup, nullptr);
    popup->Agrees();
    Frames(30);
    EXPECT_TRUE(tarvix::common::Settings::Gdpr());
    EXPECT_TRUE(engine::sdk::AdMediation::hasUserConsent());
    EXPECT_EQ(stack->Current(), nullptr);
}

TEST_F(AdsCenterTest, ASecondCenterDropsItsOwnObject) {
    AdsCenter& first = StartCenter();
    engine::GameObject* copy = engine::GameObject::Create("AdsCenter copy");
    copy->AddComponent<AdsCenter>();
    engine::Ref<engine::GameObject> kept = copy;
    Frames(1);
    EXPECT_EQ(AdsCenter::Instance(), &first);
    EXPECT_FALSE(kept);
    EXPECT_EQ(Media::adss().size(), 3u);
}

TEST_F(AdsCenterTest, RewardButtonWithNothingLoadedShowsTheNoticeAndStillAsks) {
    ConfigureAds("none");
    AdsCenter& ads = StartCenter();
    int completes = 0;
    ads.ShowRewardFromButton("active_shield", [&] { ++completes; });
    auto* popup = dynamic_cast<floatfall::YesNoPopup*>(stack->Current());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text, "Ads not load!");
    EXPECT_EQ(popup->yesText->text, "OK");
    EXPECT_FALSE(popup->buttonNo->activeSelf());
    EXPECT_EQ(Events(), Lines{"video_ads_available Rewarded active_shield not_available 1"});
    Frames(60 * 20);
    EXPECT_EQ(completes, 0);
}

TEST_F(AdsCenterTest, AFailingAnalyticsServiceChangesNothing) {
    AdsCenter& ads = StartCenter();
    engine::sdk::AnalyticsService::SetFailing(true);
    int completes = 0;
    EXPECT_NO_THROW(ads.ShowReward("coin_free_int_shop", [&] { ++completes; }));
    EXPECT_NO_THROW(ads.ShowInter("win"));
    EXPECT_NO_THROW(ads.ShowBanner("home"));
    Frames(60 * 16);
    engine::sdk::AnalyticsService::SetFailing(false);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Media::RewardedLoaded()) << "the next video loaded after the watched one";
}
