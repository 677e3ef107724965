#pragma once

#include "framework/daily/DailyReward.h"
#include "framework/widgets/Item.h"

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvix::common {

/// One row of the daily-reward list: the reward's position, and an image tinted red while the
/// reward can be collected today (white otherwise). Its button calls "Get".
class DailyRewardItem : public Item {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;
    /// The reward shown; set by UpdateUI.
    engine::Ref<DailyReward> dailyReward;

    /// The base row behaviour, then takes `data` (a DailyReward) as the row's reward and refreshes.
    void UpdateUI(View& view, engine::Object* data) override;
    /// Collects the reward (when it is today's), then refreshes.
    void Get();
    /// Shows the reward's index and tints the image for its state.
    void Refresh();
};

} // namespace tarvix::common
