/*
 * Keeps one reward's collected flag in the preference store and gates collection on it. Initialize
 * comes first: Index forms the flag's key, and the owner supplies the current day.
 */
#include "framework/daily/DailyReward.h"

#include "engine/core/Reflection.h"
#include "framework/daily/DailyRewards.h"
#include "framework/settings/PrefStore.h"

namespace tarvix::common {

void DailyReward::Initialize(DailyRewards* owner, int index) {
    dailyRewards = owner;
    Index = index;
}

void DailyReward::Get() {
    if (!Active()) return;
    // Set before GetReward runs, so a nested Get finds the reward inactive and returns.
    SetGotReward(true);
    GetReward();
}

bool DailyReward::GotReward() const {
    return PrefStore::GetInt(Key()) == 1;
}

void DailyReward::SetGotReward(bool value) {
    PrefStore::SetInt(Key(), value ? 1 : 0);
}

bool DailyReward::Active() const {
    const DailyRewards* owner = dailyRewards.get();
    // A null owner makes the reward inactive.
    return owner && !GotReward() && owner->DayOffset() == Index;
}

void DailyReward::Reset() {
    PrefStore::DeleteKey(Key());
}

} // namespace tarvix::common

ENGINE_REGISTER_TYPE(tarvix::common::DailyReward, "DailyReward") {
    using tarvix::common::DailyReward;
    type.Base<engine::DataAsset>();
    type.Field("id", &DailyReward::id);
    type.Field("sprite", &DailyReward::sprite);
    type.Field("description", &DailyReward::description);
}
