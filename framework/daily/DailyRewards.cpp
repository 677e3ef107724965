/*
 * Runs a reward calendar from a single stored start instant: the day number and the time left are
 * recomputed from the clock on each query. Instance loads the asset and calls Initialize, which
 * makes sure a readable start exists and numbers the rewards. Those numbers form the rewards'
 * storage keys, so they must be set before Reset clears the flags.
 */
#include "framework/daily/DailyRewards.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/settings/PrefStore.h"

#include <chrono>
#include <limits>

namespace tarvix::common {

DailyRewards* DailyRewards::Instance() {
    if (!instance) {
        DailyRewards* loaded = engine::Resources::Load<DailyRewards>("DailyRewards");
        // A failed load leaves `instance` null, so the next call tries again and logs again.
        if (!loaded) {
            engine::Log::Error("DailyRewards: no daily rewards at \"DailyRewards\"");
            return nullptr;
        }
        instance = loaded;
        loaded->Initialize();
    }
    return instance.get();
}

DateTime DailyRewards::FirstDay() const {
    const auto parsed = RoundTripDate::Parse(PrefStore::GetString(FIRST_DAY));
    return parsed ? *parsed : Now();
}

void DailyRewards::SetFirstDay(DateTime value) {
    PrefStore::SetString(FIRST_DAY, RoundTripDate::Format(value));
}

int DailyRewards::DayOffset() const {
    // Both steps truncate toward zero: 47 hours give day 1, and -23 hours give day 0.
    const auto days = std::chrono::duration_cast<std::chrono::hours>(Elapsed()).count() / 24;
    if (days > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (days < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(days);
}

Ticks DailyRewards::TimeOffset() const {
    using Day = std::chrono::days;
    // After 25 hours DayOffset is 1, leaving 24 - (25 - 24) = 23 hours; at exactly 24 hours a full
    // day remains. A start one hour ahead of the clock gives 25 hours.
    return Day{1} - (Elapsed() - Day{DayOffset()});
}

void DailyRewards::Initialize() {
    const std::string stored = PrefStore::GetString(FIRST_DAY);
    if (!PrefStore::HasKey(FIRST_DAY) || !RoundTripDate::Parse(stored)) {
        // An empty or unreadable start would read as "now" forever and the cycle would never move on.
        if (PrefStore::HasKey(FIRST_DAY))
            engine::Log::Warning(
                "DailyRewards: \"{}\" holds \"{}\", which is not a date; the cycle starts today", FIRST_DAY,
                stored);
        SetFirstDay(Now());
    }
    for (int i = 0; i < RewardCount(); ++i)
        dailyRewards[i]->Initialize(this, i);
    if (DayOffset() >= RewardCount() - 1) Reset();
}

void DailyRewards::Reset() {
    PrefStore::DeleteKey(FIRST_DAY);
    for (const auto& reward : dailyRewards)
        reward->Reset();
}

// Initialize and Reset dereference the entries unchecked, so a null one has to be reported here.
std::string DailyRewards::Validate() const {
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        if (!dailyRewards[i])
            return "dailyRewards[" + std::to_string(i) + "] is empty; every entry is a reward";
    return {};
}

} // namespace tarvix::common

ENGINE_REGISTER_TYPE(tarvix::common::DailyRewards, "DailyRewards") {
    type.Base<engine::DataAsset>();
    type.Field("dailyRewards", &tarvix::common::DailyRewards::dailyRewards);
}
