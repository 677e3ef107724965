/*
 * Checks the saved player values behind Settings: defaults, storage keys, coin arithmetic and the
 * level record. The fixture listens for coin changes and collects the broadcast balances in
 * coinEvents, so a test can compare three views of one write: the event, the raw number in
 * PrefStore and what the getter returns. These can differ, since a negative number is stored and
 * sent as it is but read as 0.
 */
#include "framework/settings/Settings.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "tests/support/PrefsTest.h"

#include <climits>
#include <vector>

using namespace tarvix::common;

namespace {

class SettingsTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        EventDispatcher::ClearAll();
        EventDispatcher::Instance().AddListener(EventKey::OnCoinChanged,
                                                Listener(this, 0, [this](const EventPayload& p) {
                                                    // The payload must hold exactly an int; any other
                                                    // type, even long, makes any_cast throw
                                                    // std::bad_any_cast.
                                                    coinEvents.push_back(std::any_cast<int>(p));
                                                }));
    }
    void TearDown() override {
        // The listener captures this, so it has to go before the fixture is destroyed, or a later
        // coin change would write into a dead vector.
        EventDispatcher::ClearAll();
        PrefsTest::TearDown();
    }
    std::vector<int> coinEvents;
};

} // namespace

TEST_F(SettingsTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(Settings::Coin(), 0);
    EXPECT_EQ(Settings::CurrentLevel(), 0);
    EXPECT_EQ(Settings::LevelMax(), 0);
    EXPECT_EQ(Settings::PlayerName(), "Player");
    EXPECT_FALSE(Settings::Rated());
    EXPECT_EQ(Settings::RateCount(), 0);
    EXPECT_EQ(Settings::RewardCount(), 0);
    EXPECT_FALSE(Settings::Gdpr());
    EXPECT_EQ(Settings::MusicVolume(), 0.f);
    EXPECT_EQ(Settings::SfxVolume(), 0.f);
    // Reading writes nothing.
    EXPECT_FALSE(PrefStore::HasKey(Settings::COIN));
    EXPECT_TRUE(coinEvents.empty());
}

TEST_F(SettingsTest, EachPropertyLivesUnderItsKeyAndSurvivesARestart) {
    // The keys are spelled out because saved values are found by these exact strings; after a
    // rename, existing data would read as defaults.
    EXPECT_EQ(Settings::MUSIC_VOLUME_KEY, "MusicVolume");
    EXPECT_EQ(Settings::SFX_VOLUME_KEY, "SfxVolume");
    EXPECT_EQ(Settings::VIBRATE_KEY, "vibrate");
    Settings::SetCoin(120);
    Settings::SetCurrentLevel(4);
    Settings::SetPlayerName("");
    Settings::SetRated(true);
    Settings::SetRateCount(2);
    Settings::SetRewardCount(3);
    Settings::SetGdpr(true);
    Settings::SetMusicVolume(0.25f);
    Settings::SetSfxVolume(0.75f);

    ReopenStore();

    EXPECT_EQ(PrefStore::GetInt("COIN"), 120);
    EXPECT_EQ(PrefStore::GetInt("CURRENT_LEVEL"), 4);
    // LEVEL_MAX was not written directly: SetCurrentLevel(4) raised it from 0 to 4.
    EXPECT_EQ(PrefStore::GetInt("LEVEL_MAX"), 4);
    // An empty name is stored as given, not replaced by the default.
    EXPECT_EQ(PrefStore::GetString("PLAYER_NAME", "unset"), "");
    EXPECT_EQ(Settings::PlayerName(), "");
    EXPECT_EQ(PrefStore::GetInt("RATED"), 1);
    EXPECT_EQ(PrefStore::GetInt("RATE_COUNT"), 2);
    EXPECT_EQ(PrefStore::GetInt("REWARD_COUNT"), 3);
    EXPECT_EQ(PrefStore::GetInt("GDPR"), 1);
    // 0.25 and 0.75 have exact binary forms, so plain equality is enough here.
    EXPECT_EQ(PrefStore::GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(PrefStore::GetFloat("SfxVolume"), 0.75f);
}

TEST_F(SettingsTest, EveryCoinWriteIsBroadcastWithTheNewBalance) {
    Settings::SetCoin(50);
    Settings::AddCoin(0); // unchanged, still sent
    Settings::AddCoin(25);
    Settings::SpendCoin(100); // no check: the stored balance goes below zero
    // The running balance is 50, 50 + 0 = 50, 50 + 25 = 75 and 75 - 100 = -25.
    EXPECT_EQ(coinEvents, (std::vector<int>{50, 50, 75, -25}));
    EXPECT_EQ(PrefStore::GetInt(Settings::COIN), -25);
    EXPECT_EQ(Settings::Coin(), 0) << "no balance below 0 is ever read";
    // Coin() runs once while the balance is -25, and exactly one warning is expected.
    EXPECT_EQ(log.Count("\"COIN\" holds -25", spdlog::level::warn), 1);
}

TEST_F(SettingsTest, SpentCoinTakesOnlyWhatTheBalanceCovers) {
    Settings::SetCoin(500);
    // Drops the event from the setup write, so the final list holds only what the purchase sent.
    coinEvents.clear();
    EXPECT_FALSE(Settings::SpentCoin(501));
    EXPECT_EQ(Settings::Coin(), 500);
    EXPECT_TRUE(coinEvents.empty());
    EXPECT_TRUE(Settings::SpentCoin(500));
    EXPECT_EQ(Settings::Coin(), 0);
    EXPECT_EQ(coinEvents, std::vector<int>{0});
}

TEST_F(SettingsTest, TheBalanceSaturatesInsteadOfWrappingAround) {
    struct Case {
        int start;
        void (*change)();
        int expected;
    };
    // A change starts from the balance as read, so INT_MIN + 5 counts as 0 and adding 10 gives 10.
    // Likewise -1 counts as 0, and 0 - INT_MIN is one more than INT_MAX, so it is capped. A
    // negative cost adds coins and is covered by any balance, which is why SpentCoin(INT_MIN)
    // returns true.
    const Case cases[] = {
        {INT_MAX - 5, [] { Settings::AddCoin(10); }, INT_MAX},
        {INT_MIN + 5, [] { Settings::AddCoin(10); }, 10},
        {-1, [] { Settings::SpendCoin(INT_MIN); }, INT_MAX},
        {INT_MAX - 5, [] { Settings::SpendCoin(-10); }, INT_MAX},
        {INT_MAX - 5, [] { EXPECT_TRUE(Settings::SpentCoin(INT_MIN)); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Settings::SetCoin(c.start);
        c.change();
        EXPECT_EQ(Settings::Coin(), c.expected);
    }
}

TEST_F(SettingsTest, CountersAdvanceWithoutWrappingAround) {
    EXPECT_EQ(Settings::SaturatedSum(INT_MAX, 1), INT_MAX);
    // This sum reaches the limit exactly, without needing the cap; the line before would pass it
    // by one.
    EXPECT_EQ(Settings::SaturatedSum(INT_MAX - 1, 1), INT_MAX);
    EXPECT_EQ(Settings::SaturatedSum(41, 1), 42);
    EXPECT_EQ(Settings::SaturatedSum(INT_MIN, -1), INT_MIN);
}

TEST_F(SettingsTest, CurrentLevelOnlyEverRaisesLevelMax) {
    Settings::SetCurrentLevel(5);
    EXPECT_EQ(Settings::LevelMax(), 5);
    // Going back to level 3 moves the current level but leaves the record at 5.
    Settings::SetCurrentLevel(3);
    EXPECT_EQ(Settings::CurrentLevel(), 3);
    EXPECT_EQ(Settings::LevelMax(), 5);
    Settings::SetCurrentLevel(7);
    EXPECT_EQ(Settings::LevelMax(), 7);
    // A negative level is stored as given, and read as 0.
    Settings::SetCurrentLevel(-2);
    EXPECT_EQ(PrefStore::GetInt(Settings::CURRENT_LEVEL), -2);
    EXPECT_EQ(Settings::CurrentLevel(), 0);
    EXPECT_EQ(Settings::LevelMax(), 7);
}
