/*
 * Binds a row to the list that builds it; a fourth row finds three held and becomes index 3.
 */
#include "framework/widgets/Item.h"

#include "framework/widgets/View.h"

#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(Item, "Item") {}

void Item::UpdateUI(View& owner, engine::Object*) {
    view = &owner;
    index = static_cast<int>(owner.Items().size());
}

} // namespace tarvix::common
