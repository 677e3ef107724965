#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

/// Named operations of component types that content can bind to events ("the header's button
/// calls OnClick"). Register them next to the type with ENGINE_REGISTER_ACTION.
class ActionRegistry {
public:
    using Action = std::function<void(Object&)>;
    static void Add(std::type_index type, std::string name, Action action);
    /// The action `name` of `target`'s type or of one of its registered base types; null when none.
    static const Action* Find(const Object& target, std::string_view name);
    /// The same lookup by registered type name (for checking content before anything exists).
    static bool Has(std::type_index type, std::string_view name);
};

template <class T, class F> bool RegisterAction(const char* name, F method) {
    ActionRegistry::Add(typeid(T), name, [method](Object& target) { (static_cast<T&>(target).*method)(); });
    return true;
}

} // namespace engine

/// In a .cpp file: lets content bind events to `TYPE::METHOD()` under the name "METHOD".
#define ENGINE_REGISTER_ACTION(TYPE, METHOD)                                                                 \
    [[maybe_unused]] static const bool ENGINE_CONCAT(action_, __COUNTER__) =                                 \
        ::engine::RegisterAction<TYPE>(#METHOD, &TYPE::METHOD)
