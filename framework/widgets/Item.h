#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace tarvix::common {

class View;

/// One row of a list view. Subclasses override UpdateUI, call this class's version first, then
/// fill the row from `data`.
class Item : public engine::Behaviour {
public:
    /// The view that made the row.
    engine::Ref<View> view;
    /// Position of the row, from 0.
    int index = 0;

    /// Remembers the view and takes as index the number of rows it already holds (the row is
    /// appended after this call, so that is its position).
    virtual void UpdateUI(View& view, engine::Object* data);
};

} // namespace tarvix::common
