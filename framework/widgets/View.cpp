/*
 * Rebuilds the list on enable: Reset drops the old rows, then each data element gets a copy of the
 * template, filled by its Item and activated. A row joins the list only after UpdateUI, which lets
 * Item use the list's size as its index. A missing template or Item stops the build but keeps the
 * rows already made.
 */
#include "framework/widgets/View.h"

#include "framework/widgets/Item.h"

#include "engine/core/Destroy.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(View, "View") {
    type.Field("itemPrefab", &View::itemPrefab).Field("parent", &View::parent);
}

void View::OnEnable() {
    Generate();
}

void View::Generate() {
    Reset();
    for (std::size_t i = 0;; ++i) {
        const ViewData data = GetData();
        if (!data || i >= data->size()) return;
        engine::GameObject* prefab = itemPrefab.get();
        if (!prefab) {
            engine::Log::Error("{}: the view has no row template (itemPrefab)", name());
            return;
        }
        engine::GameObject* parentObject = parent.get();
        engine::GameObject* row =
            engine::Instantiate(*prefab, parentObject ? &parentObject->transform() : nullptr);
        Item* item = row->GetComponent<Item>();
        if (!item) {
            engine::Log::Error("{}: the row template {} has no Item", name(), prefab->name());
            engine::DestroyImmediate(row);
            return;
        }
        engine::Ref<Item> kept(item);
        item->UpdateUI(*this, (*data)[i]);
        // UpdateUI may destroy its own row; the reference then reads null, the row is skipped and
        // the next one takes its index.
        if (!kept) continue;
        row->SetActive(true);
        items.push_back(kept);
    }
}

void View::Reset() {
    for (const engine::Ref<Item>& item : items)
        if (item) engine::Destroy(&item->gameObject());
    items = {};
}

} // namespace tarvix::common
