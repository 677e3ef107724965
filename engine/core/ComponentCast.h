#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

namespace detail {

/// A dense number for a concrete component type, the same for every component of that type.
int ComponentTypeSlot(const std::type_info& type);

/// What casting a component of each concrete type to `T` gives: the byte offset from the
/// Component to the T inside it, or NoCast. A type's layout is fixed, so one dynamic_cast per
/// concrete type answers every later cast; across shared libraries a failing dynamic_cast
/// compares type names character by character, which made component lookups the largest cost of
/// a headless frame. Components live on the main thread, and so do these tables.
template <class T> struct CastOffsets {
    static constexpr std::int32_t Unknown = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t NoCast = Unknown + 1;
    static inline std::vector<std::int32_t> bySlot;
};

} // namespace detail

/// dynamic_cast<T*>(component) through the per-type tables above (null component gives null).
template <class T> T* ComponentCast(Component* component);
template <class T> const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

} // namespace engine
