#pragma once

#include "framework/widgets/View.h"

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace tarvix::common {

/// The list of daily rewards, one DailyRewardItem row per reward of DailyRewards in order, with
/// a label that counts down to the next day of the cycle ([-][d.]hh:mm:ss[.fffffff]).
class DailyRewardView : public View {
public:
    /// Shows the time left until the next day of the cycle, refreshed every frame.
    engine::Ref<engine::Text> text;

    /// The rewards of DailyRewards, in order; none when that asset is missing.
    ViewData GetData() override;
    void Update() override;
};

} // namespace tarvix::common
