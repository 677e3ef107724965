#pragma once

#include <any>
#include <array>
#include <cstring>
#include <functional>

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
    ListenerId id;
    std::function<void(const EventPayload&)> invoke;
};

namespace detail {
template <class F> ListenerId MakeId(const void* target, F method) {
    static_assert(sizeof(F) <= 16, "member function pointers fit in 16 bytes on this ABI");
    ListenerId id;
    id.target = target;
    std::memcpy(id.method.data(), &method, sizeof(F));
    return id;
}
} // namespace detail

template <class T> EventCallback Listener(T* object, void (T::*method)(const EventPayload&)) {
    return {detail::MakeId(object, method),
            [object, method](const EventPayload& p) { (object->*method)(p); }};
}
/// A callback without payload: called with the payload dropped.
template <class T> EventCallback Listener(T* object, void (T::*method)()) {
    return {detail::MakeId(object, method), [object, method](const EventPayload&) { (object->*method)(); }};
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

} // namespace tarvix::common
