/*
 * Stores callable actions under a pair of exact type and name, and looks them up for an object or
 * a type. Both lookups try the exact type first, then walk the registered base types, so the
 * nearest class that has the name wins.
 */
#include "engine/ui/ActionRegistry.h"

#include "engine/core/Reflection.h"

#include <map>
#include <utility>

namespace engine {

namespace {

// A function-local static is built on first use, so ENGINE_REGISTER_ACTION can add entries during
// static initialisation in any file order.
std::map<std::pair<std::type_index, std::string>, ActionRegistry::Action, std::less<>>& Actions() {
    static std::map<std::pair<std::type_index, std::string>, ActionRegistry::Action, std::less<>> actions;
    return actions;
}

const ActionRegistry::Action* FindExact(std::type_index type, std::string_view name) {
    auto& actions = Actions();
    auto it = actions.find(std::make_pair(type, std::string(name)));
    return it == actions.end() ? nullptr : &it->second;
}

} // namespace

void ActionRegistry::Add(std::type_index type, std::string name, Action action) {
    // Adding the same type and name again replaces the earlier action.
    Actions()[{type, std::move(name)}] = std::move(action);
}

const ActionRegistry::Action* ActionRegistry::Find(const Object& target, std::string_view name) {
    if (const Action* a = FindExact(typeid(target), name)) return a;
    for (const TypeInfo* t = TypeRegistry::Find(typeid(target)); t; t = t->base())
        if (const Action* a = FindExact(t->type, name)) return a;
    return nullptr;
}

bool ActionRegistry::Has(std::type_index type, std::string_view name) {
    if (FindExact(type, name)) return true;
    for (const TypeInfo* t = TypeRegistry::Find(type); t; t = t->base())
        if (FindExact(t->type, name)) return true;
    return false;
}

} // namespace engine
