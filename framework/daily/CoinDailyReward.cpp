/*
 * Stands in for a payout by writing a log line, and registers the type so that `coin` is a
 * reflected field.
 */
#include "framework/daily/CoinDailyReward.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace tarvix::common {

void CoinDailyReward::GetReward() {
    engine::Log::Info("Got ok");
}

} // namespace tarvix::common

ENGINE_REGISTER_TYPE(tarvix::common::CoinDailyReward, "CoinDailyReward") {
    type.Base<tarvix::common::DailyReward>();
    type.Field("coin", &tarvix::common::CoinDailyReward::coin);
}
