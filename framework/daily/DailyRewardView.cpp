/*
 * Feeds the list with the rewards in asset order and rewrites the countdown label on each Update.
 * Both go through DailyRewards::Instance, so whichever runs first can trigger the load.
 */
#include "framework/daily/DailyRewardView.h"

#include "framework/daily/DailyRewards.h"
#include "framework/daily/TimeSpanText.h"

#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(DailyRewardView, "DailyRewardView") {
    type.Base<View>().Field("text", &DailyRewardView::text);
}

ViewData DailyRewardView::GetData() {
    DailyRewards* rewards = DailyRewards::Instance();
    if (!rewards) return std::nullopt;
    std::vector<engine::Object*> data;
    data.reserve(rewards->dailyRewards.size());
    // The pointers are borrowed: the DailyRewards asset keeps ownership.
    for (const auto& reward : rewards->dailyRewards)
        data.push_back(reward.get());
    return data;
}

void DailyRewardView::Update() {
    engine::Text* label = text.get();
    if (!label) return;
    // Without the asset the label keeps its last text.
    if (DailyRewards* rewards = DailyRewards::Instance())
        label->text = TimeSpanText::Format(rewards->TimeOffset());
}

} // namespace tarvix::common
