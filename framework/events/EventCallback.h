#pragma once

#include "engine/core/Object.h"

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

namespace tarvix::common {

/// What travels with an event: nothing (an empty any), an int, a bool, a float, or a pointer.
using EventPayload = std::any;

/// Identity of a listener: the object a callback is bound to and the member function it calls.
/// Two callbacks made separately from the same pair are the same listener.
struct ListenerId {
    const void* target = nullptr;
    std::array<unsigned char, 16> method{};
    friend bool operator==(const ListenerId&, const ListenerId&) = default;
};

/// A callback with its identity. Make one with Listener(obj, &Type::Method) or Listener(&Function).
struct EventCallback {
    EventCallback() = default;
    EventCallback(ListenerId id, std::function<void(const EventPayload&)> invoke,
                  engine::ObjectHandle owner = {})
        : id(id), invoke(std::move(invoke)), owner(owner) {}

    ListenerId id;
    std::function<void(const EventPayload&)> invoke;
    /// The engine object the callback is bound to, if any: once it is destroyed the registries skip
    /// and drop the listener, so an owner that never removed itself is not called through a dangling
    /// pointer.
    engine::ObjectHandle owner;
};

namespace detail {
template <class F> ListenerId MakeId(const void* target, F method) {
    static_assert(sizeof(F) <= 16, "member function pointers fit in 16 bytes on this ABI");
    ListenerId id;
    id.target = target;
    std::memcpy(id.method.data(), &method, sizeof(F));
    return id;
}

/// The handle of `object` when it is an engine object (game object, component, data asset), else none.
template <class T> engine::ObjectHandle OwnerOf(const T* object) {
    if constexpr (std::is_base_of_v<engine::Object, T>)
        return object ? static_cast<const engine::Object*>(object)->handle() : engine::ObjectHandle{};
    else
        return {};
}
} // namespace detail

template <class T> EventCallback Listener(T* object, void (T::*method)(const EventPayload&)) {
    return {detail::MakeId(object, method), [object, method](const EventPayload& p) { (object->*method)(p); },
            detail::OwnerOf(object)};
}
/// A callback without payload: called with the payload dropped.
template <class T> EventCallback Listener(T* object, void (T::*method)()) {
    return {detail::MakeId(object, method), [object, method](const EventPayload&) { (object->*method)(); },
            detail::OwnerOf(object)};
}
inline EventCallback Listener(void (*function)(const EventPayload&)) {
    return {detail::MakeId(nullptr, function), [function](const EventPayload& p) { function(p); }};
}
inline EventCallback Listener(void (*function)()) {
    return {detail::MakeId(nullptr, function), [function](const EventPayload&) { function(); }};
}
/// A callback whose identity the caller names (lambdas have none of their own).
inline EventCallback Listener(const void* owner, int slot, std::function<void(const EventPayload&)> f) {
    return {detail::MakeId(owner, slot), std::move(f)};
}
/// The same for a lambda bound to an engine object: dropped once `owner` is destroyed.
template <class T, class = std::enable_if_t<std::is_base_of_v<engine::Object, T>>>
EventCallback Listener(const T* owner, int slot, std::function<void(const EventPayload&)> f) {
    return {detail::MakeId(owner, slot), std::move(f), detail::OwnerOf(owner)};
}

} // namespace tarvix::common
