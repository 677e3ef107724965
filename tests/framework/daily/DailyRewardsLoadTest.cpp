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

/// Daily rewards loaded by name from a content folder of the test's own.
class DailyRewardsLoad : public testsupport::PrefsTest {
protected:
    void WriteContent(const std::string& json) {
        const fs::path resources = fs::path(dataDirectory()) / "content" / "resources";
        fs::create_directories(resources);
        std::ofstream(resources / "DailyRewards.json") << json;
        engine::Application::SetContentDirectory((fs::path(dataDirectory()) / "content").string());
    }
};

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
    const auto* first = dynamic_cast<const CoinDailyReward*>(cycle->dailyRewards[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, "day1");
    EXPECT_EQ(first->sprite, "sprites/coin");
    EXPECT_EQ(first->Description(), "100 coins");
    EXPECT_EQ(first->coin, 100);
    EXPECT_EQ(cycle->dailyRewards[2]->Index, 2);
    EXPECT_TRUE(PrefStore::HasKey("FIRST_DAY"));
    EXPECT_EQ(DailyRewards::Instance(), cycle);

    // A later start (after a reset of the engine) loads and initialises again.
    PrefStore::DeleteKey("FIRST_DAY");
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
        log.Clear();
        EXPECT_EQ(DailyRewards::Instance(), nullptr);
        EXPECT_GE(log.Count(c.logged, spdlog::level::err), 1);
        EXPECT_FALSE(PrefStore::HasKey("FIRST_DAY"));
    }
}
