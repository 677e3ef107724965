#pragma once

#include "engine/content/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace tarvix::common {

class DailyRewards;

/// One reward of the daily cycle, at position `Index`. It can be collected once, on the day of the
/// cycle equal to its index; the collected flag is the integer 1 under "DAILY_REWARD<Index>".
class DailyReward : public engine::DataAsset {
public:
    static inline const std::string DAILY_REWARD = "DAILY_REWARD";

    virtual std::string Description() const { return description; }
    /// Stores the owning list and the position in it.
    virtual void Initialize(DailyRewards* owner, int index);
    /// Collects the reward when it is Active: marks it collected, then GetReward. Otherwise nothing.
    virtual void Get();
    /// What collecting grants.
    virtual void GetReward() = 0;

    /// "DAILY_REWARD" followed by Index in decimal.
    std::string Key() const { return DAILY_REWARD + std::to_string(Index); }
    /// The stored flag is exactly 1.
    bool GotReward() const;
    void SetGotReward(bool value);
    /// Not collected yet, and today is its day of the cycle.
    bool Active() const;
    /// Forgets the collected flag.
    void Reset();

    // Designer fields.
    std::string id;        // the designer's name for it; unused by the logic
    engine::Sprite sprite; // the picture of the reward; content: "sprites/coin"
    std::string description;

    // Set by Initialize.
    int Index = 0;
    engine::Ref<DailyRewards> dailyRewards;
};

} // namespace tarvix::common
