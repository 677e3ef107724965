/*
 * Tests how DailyRewards::Instance finds, builds and caches the reward cycle. WriteContent lays
 * out a small content folder in the test's data directory and points Application at it. Instance
 * then reads the JSON, creates the reward objects and initialises them. The FIRST_DAY key serves
 * as the trace of initialisation: it appears after a good load and stays absent after a failed
 * one. Engine::Reset makes the next Instance call load again.
 */
#include "framework/daily/DailyRewards.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "framework/daily/CoinDailyReward.h"
#include "framework/settings/PrefStore.h"
#include "tests/support/PrefsTest.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace tarvix::common;
namespace fs = std::filesystem;

namespace {

// A 1×1 grey picture.
const char OnePixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63"
    "\x64\x60\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
    "\x60\x82";

/// Daily rewards loaded by name from a content folder of the test's own.
class DailyRewardsLoad : public testsupport::PrefsTest {
protected:
    // Call this before Instance, which keeps what it has loaded. Each stream is a temporary that
    // closes at the end of its statement, so both files are complete before anything reads them.
    void WriteContent(const std::string& json) {
        const fs::path resources = fs::path(dataDirectory()) / "content" / "resources";
        fs::create_directories(resources);
        std::ofstream(resources / "DailyRewards.json") << json;
        const fs::path sprites = fs::path(dataDirectory()) / "content" / "sprites";
        fs::create_directories(sprites);
        // The length is given explicitly because picture data may contain zero bytes, and it
        // leaves out the literal's closing zero. Binary mode keeps newline bytes unchanged on
        // Windows.
        std::ofstream(sprites / "coin.png", std::ios::binary)
            << std::string(OnePixelPng, sizeof OnePixelPng - 1);
        engine::Application::SetContentDirectory((fs::path(dataDirectory()) / "content").string());
    }
};

// "$type" names the class to create. The optional fields thin out from day1 to day3, so missing
// sprites and descriptions are loaded as well.
const char* ThreeRewards = R"({
  "$type": "DailyRewards",
  "dailyRewards": [
    {"$type": "CoinDailyReward", "id": "day1", "sprite": "sprites/coin", "description": "100 coins", "coin": 100},
    {"$type": "CoinDailyReward", "id": "day2", "description": "200 coins", "coin": 200},
    {"$type": "CoinDailyReward", "id": "day3", "coin": 300}
  ]
})";

} // namespace

TEST_F(DailyRewardsLoad, InstanceLoadsTheAssetByNameAndInitialisesItOnce) {
    WriteContent(ThreeRewards);
    DailyRewards* cycle = DailyRewards::Instance();
    ASSERT_NE(cycle, nullptr);
    ASSERT_EQ(cycle->RewardCount(), 3);
    // The list holds base-class pointers; the cast proves that the class named in the JSON was
    // really created.
    const auto* first = dynamic_cast<const CoinDailyReward*>(cycle->dailyRewards[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, "day1");
    EXPECT_EQ(first->sprite.path(), "sprites/coin");
    // A width of 1 shows that the picture came from this test's folder. The path has no extension,
    // yet it finds coin.png.
    EXPECT_EQ(first->sprite.width(), 1);
    EXPECT_FALSE(cycle->dailyRewards[1]->sprite);
    EXPECT_EQ(first->Description(), "100 coins");
    EXPECT_EQ(first->coin, 100);
    // The JSON has no index; it is the reward's position in the list.
    EXPECT_EQ(cycle->dailyRewards[2]->Index, 2);
    EXPECT_TRUE(PrefStore::HasKey("FIRST_DAY"));
    EXPECT_EQ(DailyRewards::Instance(), cycle);

    // A later start (after a reset of the engine) loads and initialises again.
    PrefStore::DeleteKey("FIRST_DAY");
    // Initialising again would write the key back, so its absence shows that this call only
    // returned the cached cycle.
    DailyRewards::Instance();
    EXPECT_FALSE(PrefStore::HasKey("FIRST_DAY"));
    engine::Engine::Reset();
    ASSERT_NE(DailyRewards::Instance(), nullptr);
    EXPECT_TRUE(PrefStore::HasKey("FIRST_DAY"));
}

TEST_F(DailyRewardsLoad, MissingOrBrokenContentGivesNoInstance) {
    struct Case {
        const char* json; // null: no file
        const char* logged;
    };
    // In order: no file, an empty list entry, an entry without a "$type", and text where a number
    // belongs.
    const Case cases[] = {
        {nullptr, "no daily rewards at \"DailyRewards\""},
        {R"({"$type": "DailyRewards", "dailyRewards": [null]})", "dailyRewards[0] is empty"},
        {R"({"$type": "DailyRewards", "dailyRewards": [{"id": "day1"}]})", "abstract"},
        {R"({"$type": "DailyRewards", "dailyRewards": [{"$type": "CoinDailyReward", "coin": "many"}]})",
         "coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        engine::Engine::Reset();
        if (c.json)
            WriteContent(c.json);
        else
            engine::Application::SetContentDirectory(dataDirectory());
        // Drops earlier messages so that the count below belongs to this case alone.
        log.Clear();
        EXPECT_EQ(DailyRewards::Instance(), nullptr);
        EXPECT_GE(log.Count(c.logged, spdlog::level::err), 1);
        // A failed load must not start the cycle, or the player's first day would begin with no
        // rewards to collect.
        EXPECT_FALSE(PrefStore::HasKey("FIRST_DAY"));
    }
}
