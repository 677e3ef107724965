/*
 * Tests the daily reward cycle on cycles built in code, with a fake clock. Initialize records the
 * start under FIRST_DAY, or ends a finished cycle, and links the rewards to it. From then on the
 * day is computed from the clock, and a reward is active when its index equals the day and its own
 * key does not hold 1. A fresh MakeCycle followed by Initialize plays the part of a new program
 * start. The last test covers the duration format by itself.
 */
#include "framework/daily/DailyRewards.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "framework/daily/CoinDailyReward.h"
#include "framework/daily/TimeSpanText.h"
#include "framework/settings/PrefStore.h"
#include "tests/support/PrefsTest.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace tarvix::common;
using namespace std::chrono;

namespace {

// The fixture's fake clock starts at 2026-01-01 00:00:00 UTC, offset zero.
class DailyRewardsTest : public testsupport::PrefsTest {
protected:
    /// A cycle of `count` coin rewards, made in code.
    static std::unique_ptr<DailyRewards> MakeCycle(int count = 7) {
        // The cycle owns its rewards. They get their indices only in Initialize, so call that
        // before asking which are active.
        auto cycle = std::make_unique<DailyRewards>();
        for (int i = 0; i < count; ++i) {
            auto reward = std::make_unique<CoinDailyReward>();
            reward->id = "day" + std::to_string(i + 1);
            reward->coin = 100 * (i + 1);
            cycle->dailyRewards.push_back(std::move(reward));
        }
        return cycle;
    }
    // Returns a list instead of a single index, so a test would also notice two rewards active at
    // once or none.
    static std::vector<int> ActiveIndices(const DailyRewards& cycle) {
        std::vector<int> active;
        for (const auto& reward : cycle.dailyRewards)
            if (reward->Active()) active.push_back(reward->Index);
        return active;
    }
    DailyReward& At(DailyRewards& cycle, int i) { return *cycle.dailyRewards[static_cast<std::size_t>(i)]; }
};

} // namespace

TEST_F(DailyRewardsTest, TheFirstStartBeginsTheCycleWithRewardZero) {
    auto cycle = MakeCycle();
    cycle->Initialize();
    EXPECT_EQ(PrefStore::GetString("FIRST_DAY"), "2026-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(cycle->RewardCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(At(*cycle, i).Index, i);
        EXPECT_EQ(At(*cycle, i).Key(), "DAILY_REWARD" + std::to_string(i));
        // Each reward points back to its cycle, which it needs to learn the current day.
        EXPECT_EQ(At(*cycle, i).dailyRewards.get(), cycle.get());
    }
    EXPECT_EQ(ActiveIndices(*cycle), std::vector<int>{0});
}

TEST_F(DailyRewardsTest, ARewardIsCollectedOnceOnItsDay) {
    auto cycle = MakeCycle();
    cycle->Initialize();
    // Not its day: nothing happens.
    At(*cycle, 1).Get();
    EXPECT_FALSE(PrefStore::HasKey("DAILY_REWARD1"));
    // Its day: stored as 1, reported.
    At(*cycle, 0).Get();
    EXPECT_EQ(PrefStore::GetInt("DAILY_REWARD0"), 1);
    EXPECT_TRUE(At(*cycle, 0).GotReward());
    EXPECT_EQ(log.Count("Got ok", spdlog::level::info), 1);
    // Once only.
    At(*cycle, 0).Get();
    // This count covers all log levels and is still one, so the second Get reported nothing.
    EXPECT_EQ(log.Count("Got ok"), 1);
    EXPECT_TRUE(ActiveIndices(*cycle).empty());
    // The next day the next reward is there to collect.
    clock->Advance(hours{24});
    // After collecting, nothing is active until the day number moves on: 24 hours later it is 1.
    EXPECT_EQ(ActiveIndices(*cycle), std::vector<int>{1});
}

TEST_F(DailyRewardsTest, OnlyTheStoredIntegerOneCountsAsCollected) {
    auto cycle = MakeCycle();
    cycle->Initialize();
    // With 0 or 2 stored the reward is still active and can be collected; the test is for exactly
    // 1, not for non-zero.
    for (const auto& [stored, collected] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        PrefStore::SetInt("DAILY_REWARD0", stored);
        EXPECT_EQ(At(*cycle, 0).GotReward(), collected) << stored;
        EXPECT_EQ(At(*cycle, 0).Active(), !collected) << stored;
    }
}

TEST_F(DailyRewardsTest, DaysAreWholeDaysSinceTheStartTruncatedTowardZero) {
    struct Case {
        Ticks sinceStart;
        int day;
    };
    // Truncation makes day 0 almost two days wide: from just after -24 h to just before +24 h. A
    // clock set back by an hour therefore still offers reward 0. At -49 h the result is -2, where
    // rounding down would give -3.
    const Case cases[] = {
        {hours{23} + minutes{59}, 0},
        {hours{24}, 1},
        {hours{47} + minutes{59} + seconds{59}, 1},
        {hours{48}, 2},
        {-hours{1}, 0},
        {-(hours{23} + minutes{59}), 0},
        {-hours{24}, -1},
        {-hours{49}, -2},
    };
    auto cycle = MakeCycle();
    cycle->Initialize();
    const auto start = clock->Now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceStart.count());
        // Each case is set from the same start, so the offsets do not add up.
        clock->SetNow(start + c.sinceStart);
        EXPECT_EQ(cycle->DayOffset(), c.day);
        // No reward has a negative index, so before day 0 none is active.
        const std::vector<int> expected = c.day >= 0 ? std::vector<int>{c.day} : std::vector<int>{};
        EXPECT_EQ(ActiveIndices(*cycle), expected);
    }
}

TEST_F(DailyRewardsTest, AStartUpFromTheDayOfTheLastRewardOnResetsTheCycle) {
    struct Case {
        int day;
        bool resets;
    };
    // Seven rewards have indices 0 to 6. Day 5 is before the last one and keeps the cycle; day 6
    // is the last one's own day and already resets it.
    for (const Case c : {Case{5, false}, Case{6, true}, Case{9, true}}) {
        SCOPED_TRACE(c.day);
        PrefStore::DeleteAll();
        MakeCycle()->Initialize();
        // The clock runs on from case to case, so the start is read back here instead of being
        // compared with a fixed date.
        const std::string firstDay = PrefStore::GetString("FIRST_DAY");
        PrefStore::SetInt("DAILY_REWARD0", 1);
        PrefStore::SetInt("DAILY_REWARD3", 1);
        clock->Advance(hours{24 * c.day});

        // The reset is decided in Initialize, so a second cycle object is needed to act as the
        // later start.
        auto cycle = MakeCycle();
        cycle->Initialize();

        EXPECT_EQ(PrefStore::HasKey("DAILY_REWARD0"), !c.resets);
        EXPECT_EQ(PrefStore::HasKey("DAILY_REWARD3"), !c.resets);
        // A reset deletes the start along with the collected marks and does not write a new one.
        // That is why the day below stays 0 after 30 more hours.
        EXPECT_EQ(PrefStore::HasKey("FIRST_DAY"), !c.resets);
        EXPECT_EQ(ActiveIndices(*cycle), std::vector<int>{c.resets ? 0 : c.day});
        if (c.resets) {
            // Until the next start the cycle reads as starting right now, whatever the clock says.
            clock->Advance(hours{30});
            EXPECT_EQ(cycle->DayOffset(), 0);
        } else {
            EXPECT_EQ(PrefStore::GetString("FIRST_DAY"), firstDay);
        }
    }
}

TEST_F(DailyRewardsTest, TimeOffsetIsWhatIsLeftOfTheDay) {
    struct Case {
        Ticks sinceStart;
        const char* shown;
    };
    // The result is 24 hours less the time into the current day. At 51 h, three hours of the third
    // day are gone and 21 remain. Exactly at the start a full day is left, written 1.00:00:00. One
    // hour before the start gives 25 hours.
    const Case cases[] = {
        {hours{1}, "23:00:00"},    {hours{1} + milliseconds{250}, "22:59:59.7500000"},
        {hours{51}, "21:00:00"},   {Ticks{0}, "1.00:00:00"},
        {-hours{1}, "1.01:00:00"},
    };
    auto cycle = MakeCycle();
    cycle->Initialize();
    const auto start = clock->Now();
    for (const Case& c : cases) {
        clock->SetNow(start + c.sinceStart);
        EXPECT_EQ(TimeSpanText::Format(cycle->TimeOffset()), c.shown);
    }
}

TEST_F(DailyRewardsTest, ProgressSurvivesARestart) {
    MakeCycle()->Initialize();
    {
        auto cycle = MakeCycle();
        cycle->Initialize();
        // 25 hours is day 1, so reward 1 can be collected. Another 24 hours after the restart
        // makes 49, which is day 2 and too early for a reset.
        clock->Advance(hours{25});
        At(*cycle, 1).Get();
    }
    ReopenStore();
    clock->Advance(hours{24});
    auto cycle = MakeCycle();
    cycle->Initialize();
    EXPECT_TRUE(At(*cycle, 1).GotReward());
    EXPECT_EQ(cycle->DayOffset(), 2);
    EXPECT_EQ(ActiveIndices(*cycle), std::vector<int>{2});
}

TEST_F(DailyRewardsTest, AStoredStartThatIsNotADateStartsTheCycleToday) {
    for (const char* stored : {"", "last tuesday"}) {
        SCOPED_TRACE(stored);
        PrefStore::SetString("FIRST_DAY", stored);
        log.Clear();
        auto cycle = MakeCycle();
        cycle->Initialize();
        EXPECT_EQ(log.Count("is not a date", spdlog::level::warn), 1);
        EXPECT_EQ(PrefStore::GetString("FIRST_DAY"), "2026-01-01T00:00:00.0000000+00:00");
        // The replacement date really is stored: a day later the offset is 1, whereas a missing
        // start would keep reading as 0.
        clock->Advance(hours{24});
        EXPECT_EQ(cycle->DayOffset(), 1);
        // Takes the clock back so that the next text meets the same expected start date.
        clock->Advance(-hours{24});
    }
}

TEST(TimeSpanText, WritesDaysAndFractionsOnlyWhenThereAreAny) {
    struct Case {
        Ticks duration;
        const char* text;
    };
    // One tick is 100 ns, so a fraction has seven digits when it is written at all. 26 hours
    // become one day and two hours. The smallest 64-bit value has no positive counterpart, so it
    // checks that the sign is handled without overflow.
    const Case cases[] = {
        {Ticks{0}, "00:00:00"},
        {hours{23}, "23:00:00"},
        {hours{26} + minutes{3} + seconds{4} + milliseconds{500}, "1.02:03:04.5000000"},
        {Ticks{1}, "00:00:00.0000001"},
        {-seconds{1}, "-00:00:01"},
        {-(days{3} + Ticks{25}), "-3.00:00:00.0000025"},
        {Ticks{std::numeric_limits<std::int64_t>::min()}, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeSpanText::Format(c.duration), c.text);
}
