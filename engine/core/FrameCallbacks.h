#pragma once

#include <concepts>

namespace engine {

class Component;

/// The per-frame callbacks of a component type, as bits: the frame loop walks only the components
/// whose type overrides a callback, instead of calling an empty virtual on every live component.
enum FrameCallback : unsigned {
    FixedUpdateCallback = 1u << 0,
    UpdateCallback = 1u << 1,
    LateUpdateCallback = 1u << 2,
    AllFrameCallbacks = FixedUpdateCallback | UpdateCallback | LateUpdateCallback,
};

namespace detail {
// `&T::F` names Component's own function exactly when no class from Component down to T declares
// F. A callback that cannot be named from here (a private override) counts as overridden.
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};
} // namespace detail

/// The frame callbacks component type T (complete here) overrides.
template <class T> constexpr unsigned FrameCallbacksOf() {
    return (detail::InheritsFixedUpdate<T> ? 0u : FixedUpdateCallback) |
           (detail::InheritsUpdate<T> ? 0u : UpdateCallback) |
           (detail::InheritsLateUpdate<T> ? 0u : LateUpdateCallback);
}

} // namespace engine
