/*
 * Drives the static Media front against a simulated ad SDK, letting time pass with Frames and
 * reading the outcome from the loaded flags, the SDK state and the recorded event strings. Loads
 * finish only after some frames, so the tests initialize, step, and then check. ConfigureAds comes
 * before Media::Initialize where a test needs loads to fail, because the first load follows from
 * initializing.
 */
#include "ads/units/Media.h"
#include "tests/ads/AdsTest.h"

#include "engine/core/Engine.h"

using adstest::AdsTest;
using floatfall::Ads;
using floatfall::Media;

TEST_F(AdsTest, InitializeTwiceMakesTheThreeUnitsOnce) {
    Media::Initialize();
    Media::Initialize();
    // Fatal on a mismatch, since the indexing below needs three entries.
    ASSERT_EQ(Media::adss().size(), 3u);
    EXPECT_EQ(Media::adss()[0]->type, Ads::Type::Banner);
    EXPECT_EQ(Media::adss()[1]->type, Ads::Type::Interstitial);
    EXPECT_EQ(Media::adss()[2]->type, Ads::Type::Rewarded);
    EXPECT_TRUE(Media::initialized());
}

TEST_F(AdsTest, UnitsLoadOnlyOnceTheSdkHasStarted) {
    Media::Initialize();
    EXPECT_FALSE(Media::RewardedLoaded());
    EXPECT_FALSE(engine::sdk::AdMediation::isInitialized());
    Frames(12);
    EXPECT_TRUE(engine::sdk::AdMediation::isInitialized());
    EXPECT_TRUE(Media::RewardedLoaded());
    EXPECT_TRUE(Media::InterstitialLoaded());
    EXPECT_TRUE(Media::BannerLoaded());
}

TEST_F(AdsTest, NothingLoadedOrNativeRunsNoAction) {
    ConfigureAds("none");
    Media::Initialize();
    Frames(60);
    EXPECT_TRUE(Media::BannerLoaded()) << "the banner always counts as loaded";
    EXPECT_FALSE(Media::RewardedLoaded());
    // Both actions of each show raise the same counter, so zero at the end proves that neither
    // ran.
    int calls = 0;
    Media::Show(
        Ads::Type::Rewarded, [&] { ++calls; }, [&] { ++calls; });
    Media::Show(
        Ads::Type::Interstitial, [&] { ++calls; }, [&] { ++calls; });
    Media::Show(
        Ads::Type::Native, [&] { ++calls; }, [&] { ++calls; });
    // 1800 frames of a third of a second cover 600 s, so even a long-delayed action would be
    // counted.
    Frames(60 * 30, 1.f / 3.f);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, NativeShowsNothingEvenWithEveryUnitLoaded) {
    Media::Initialize();
    Frames(12);
    ASSERT_TRUE(Media::RewardedLoaded());
    ASSERT_TRUE(Media::InterstitialLoaded());
    // Drops the events of the initial loads, so the empty check at the end covers only what Show
    // caused.
    ClearEvents();
    int calls = 0;
    Media::Show(
        Ads::Type::Native, [&] { ++calls; }, [&] { ++calls; });
    Frames(60 * 16);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(engine::sdk::AdMediation::Shown());
    EXPECT_FALSE(engine::sdk::AdMediation::ShownBannerStrip());
    EXPECT_TRUE(Media::RewardedLoaded()) << "no unit was used up";
    EXPECT_TRUE(Media::InterstitialLoaded());
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdsTest, BannerReportsItsLoadsWithPlacementIngame) {
    const struct {
        const char* ads;
        const char* event;
    } cases[] = {{"always", "video_ads_available Banner ingame success 1"},
                 {"none", "video_ads_available Banner ingame not_available 1"}};
    for (const auto& c : cases) {
        // A reset engine per case makes the first event below come from this case's own load.
        engine::Engine::Reset();
        ConfigureAds(c.ads);
        Media::Initialize();
        Frames(12);
        const auto events = Events();
        ASSERT_FALSE(events.empty()) << c.ads;
        EXPECT_EQ(events.front(), c.event) << c.ads;
    }
}

TEST_F(AdsTest, ShownInterstitialIsReportedAsWatchedAndReloads) {
    Media::Initialize();
    Frames(12);
    ClearEvents();
    Media::Show(Ads::Type::Interstitial, {}, {});
    Frames(2);
    EXPECT_FALSE(Media::InterstitialLoaded());
    EXPECT_EQ(Events(), std::vector<std::string>{"video_ads_watch Interstitial ingame watched 1"});
    // Headless, it ends after its 5 s and the next one loads at once.
    Frames(60 * 5 + 4);
    EXPECT_TRUE(Media::InterstitialLoaded());
}
