#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace tarvix::common {

class Item;

/// A view's data: one object per row, or none at all (the view then stays empty).
using ViewData = std::optional<std::vector<engine::Object*>>;

/// A list view: whenever it is enabled it rebuilds its rows, one copy of `itemPrefab` under
/// `parent` per element of GetData, in data order, destroying the rows of the previous build.
/// Subclasses say where the data comes from. Content:
/// {"itemPrefab": {"ref": "Row"} or {"prefab": "Prefabs/Row/Row"}, "parent": {"ref": "Content"}}.
class View : public engine::Behaviour {
public:
    /// Template of one row; its object carries an Item.
    engine::Ref<engine::GameObject> itemPrefab;
    /// Where rows are created (the scene root when unset).
    engine::Ref<engine::GameObject> parent;

    void OnEnable() override;

    /// The rows to show. Asked again at every row of one Generate, so it must return the same
    /// list throughout; nullopt shows no rows.
    virtual ViewData GetData() = 0;
    /// Destroys the old rows, then makes one row per data element.
    virtual void Generate();
    /// Destroys every row (at the end of the frame) and forgets them.
    virtual void Reset();

    /// The rows of the last build, in data order.
    const std::vector<engine::Ref<Item>>& Items() const { return items; }

protected:
    std::vector<engine::Ref<Item>> items;
};

} // namespace tarvix::common
