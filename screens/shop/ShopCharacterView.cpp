#include "screens/shop/ShopCharacterView.h"

#include "screens/shop/ItemCharacterView.h"

#include "match/resources/GameResource.h"

#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(ShopCharacterView, "ShopCharacterView") {
    type.Base<tarvix::common::View>();
}

tarvix::common::ViewData ShopCharacterView::GetData() {
    GameResource* resources = GameResource::Instance();
    if (!resources) return std::nullopt;
    std::vector<engine::Object*> rows;
    for (CharacterData* character : resources->CharacterDisplays())
        rows.push_back(character);
    return rows;
}

ItemCharacterView* ShopCharacterView::GetItem(const CharacterData* character) const {
    for (const engine::Ref<tarvix::common::Item>& row : items) {
        auto* item = dynamic_cast<ItemCharacterView*>(row.get());
        if (item && item->GetCharacterData() == character) return item;
    }
    return nullptr;
}

} // namespace floatfall
