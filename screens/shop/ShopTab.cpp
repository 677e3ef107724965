#include "screens/shop/ShopTab.h"

#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(ShopTab, "ShopTab") {
    type.Base<tarvix::common::Tab>()
        .Field("tabButton", &ShopTab::tabButton)
        .Field("activeColor", &ShopTab::activeColor)
        .Field("disableColor", &ShopTab::disableColor);
}
ENGINE_REGISTER_TYPE(CharacterTabView, "CharacterTabView") {
    type.Base<tarvix::common::TabMonoView>();
}
ENGINE_REGISTER_TYPE(StoreTabView, "StoreTabView") {
    type.Base<tarvix::common::TabMonoView>();
}

void ShopTab::Show() {
    Tab::Show();
    if (engine::Image* image = tabButton.get()) image->color = activeColor;
}

void ShopTab::Dismiss() {
    Tab::Dismiss();
    if (engine::Image* image = tabButton.get()) image->color = disableColor;
}

} // namespace floatfall
