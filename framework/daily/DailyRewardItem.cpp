/*
 * Binds a list row to one reward and repaints it after binding and after each Get. UpdateUI sets
 * the reward that Get and Refresh then use.
 */
#include "framework/daily/DailyRewardItem.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"

#include <string>

namespace tarvix::common {

ENGINE_REGISTER_TYPE(DailyRewardItem, "DailyRewardItem") {
    type.Base<Item>().Field("text", &DailyRewardItem::text).Field("image", &DailyRewardItem::image);
}
ENGINE_REGISTER_ACTION(DailyRewardItem, Get);

void DailyRewardItem::UpdateUI(View& owner, engine::Object* data) {
    Item::UpdateUI(owner, data);
    dailyReward = dynamic_cast<DailyReward*>(data);
    // Null data fails the cast too; Refresh then returns early without touching text or tint.
    if (!dailyReward) engine::Log::Error("{}: the row's data is not a daily reward", name());
    Refresh();
}

void DailyRewardItem::Get() {
    if (DailyReward* reward = dailyReward.get()) reward->Get();
    // Collecting makes Active false, so this turns a red image white.
    Refresh();
}

void DailyRewardItem::Refresh() {
    const DailyReward* reward = dailyReward.get();
    if (!reward) return;
    if (engine::Text* label = text.get()) label->text = std::to_string(reward->Index);
    if (engine::Image* picture = image.get())
        picture->color =
            reward->Active() ? engine::Color(1.f, 0.f, 0.f, 1.f) : engine::Color(1.f, 1.f, 1.f, 1.f);
}

} // namespace tarvix::common
