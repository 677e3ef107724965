#pragma once

#include "engine/content/DataAsset.h"
#include "engine/core/Ref.h"
#include "framework/daily/DailyReward.h"
#include "framework/settings/RoundTripDate.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvix::common {

/// The cycle of daily rewards: the data asset "DailyRewards" lists them in order, and day N of the
/// cycle (whole days since "FIRST_DAY", on the engine's clock) is the day of reward N. Content:
/// {"$type": "DailyRewards", "dailyRewards": [{"$type": "CoinDailyReward", "id": "day1",
///  "sprite": "sprites/coin", "description": "100 coins", "coin": 100}, ...]}.
class DailyRewards : public engine::DataAsset {
public:
    static inline const std::string FIRST_DAY = "FIRST_DAY";
    static constexpr const char* FMT = RoundTripDate::FMT;

    /// The asset loaded from "DailyRewards" and initialised, on first use (again after Engine::Reset);
    /// null, with an error in the log, when there is none.
    static DailyRewards* Instance();

    int RewardCount() const { return static_cast<int>(dailyRewards.size()); }
    DateTime Now() const { return RoundTripDate::Now(); }
    /// When the cycle started; now when no cycle is stored.
    DateTime FirstDay() const;
    void SetFirstDay(DateTime value);
    /// Whole days since FirstDay, truncated toward zero (negative only once the clock went back a
    /// day or more).
    int DayOffset() const;
    /// Time left until the next day of the cycle begins.
    Ticks TimeOffset() const;

    /// Starts the cycle when none is stored, numbers the rewards 0, 1, 2... and resets the cycle
    /// once it has reached the day of its last reward.
    void Initialize();
    /// Forgets the start of the cycle and every collected flag.
    void Reset();

    /// Every entry of the list must be a reward.
    std::string Validate() const override;

    std::vector<std::unique_ptr<DailyReward>> dailyRewards;

private:
    Ticks Elapsed() const { return Now() - FirstDay(); }
    static inline engine::Ref<DailyRewards> instance;
};

} // namespace tarvix::common
