/*
 * Gives each Object a slot in a shared table for as long as it lives, which is what handles
 * resolve through. The constructor reuses the most recently freed slot or appends one; the
 * destructor empties it and frees it for reuse.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : instanceId_(nextInstanceId_++) {
    std::uint32_t index;
    if (!detail::freeObjectSlots.empty()) {
        index = detail::freeObjectSlots.back();
        detail::freeObjectSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(detail::objectSlots.size());
        detail::objectSlots.push_back(detail::ObjectSlot{});
    }
    detail::objectSlots[index].object = this;
    // A slot reused after {5, 1} hands out {5, 2}, so the old handle no longer matches.
    handle_ = {index, detail::objectSlots[index].generation};
}

Object::~Object() {
    detail::ObjectSlot& slot = detail::objectSlots[handle_.index];
    slot.object = nullptr;
    // A new generation makes every outstanding Ref to this slot read null.
    ++slot.generation;
    detail::freeObjectSlots.push_back(handle_.index);
}

} // namespace engine
