#pragma once

#include "framework/daily/DailyReward.h"

namespace tarvix::common {

/// A daily reward of coins. Collecting it only reports "Got ok": the amount is not added to the
/// balance (the home screen that would grant it does not exist).
class CoinDailyReward : public DailyReward {
public:
    void GetReward() override;

    int coin = 0;
};

} // namespace tarvix::common
