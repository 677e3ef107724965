#pragma once

#include "framework/widgets/View.h"

namespace floatfall {

class CharacterData;
class ItemCharacterView;

/// The shop's character list: every character the shop may show, in the game data's order.
class ShopCharacterView : public tarvix::common::View {
public:
    tarvix::common::ViewData GetData() override;
    /// The first item showing `character`; null when there is none.
    ItemCharacterView* GetItem(const CharacterData* character) const;
};

} // namespace floatfall
