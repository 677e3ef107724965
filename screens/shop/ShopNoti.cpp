#include "screens/shop/ShopNoti.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/Settings.h"
#include "framework/utilities/Constants.h"

#include "engine/core/Reflection.h"

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

ENGINE_REGISTER_TYPE(ShopNoti, "ShopNoti") {
    type.Field("noti", &ShopNoti::noti);
}

void ShopNoti::OnEnable() {
    Refresh();
    EventDispatcher::Instance().AddListener(EventKey::OnCoinChanged, this, &ShopNoti::Refresh);
}

void ShopNoti::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::OnCoinChanged, this, &ShopNoti::Refresh);
}

void ShopNoti::Refresh() {
    if (engine::GameObject* badge = noti.get())
        badge->SetActive(tarvix::common::Settings::Coin() >= tarvix::common::Constants::RandomCost);
}

} // namespace floatfall
