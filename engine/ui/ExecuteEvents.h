#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

/// Delivery of user-interface events to handler components.
class ExecuteEvents {
public:
    /// The live handlers of type H on `object`.
    template <class H> static std::vector<H*> Handlers(GameObject& object) {
        std::vector<H*> out;
        if (!object.activeInHierarchy()) return out;
        for (auto& c : object.components())
            if (auto* h = LiveHandler<H>(c.get())) out.push_back(h);
        return out;
    }

    /// The first object from `start` up to the root with a live handler of type H, or null.
    template <class H> static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o;
             o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
            if (o->activeInHierarchy())
                for (auto& c : o->components())
                    if (LiveHandler<H>(c.get())) return o;
        return nullptr;
    }

    /// Calls `call` on every handler of type H on `object`; false when there was none.
    template <class H, class F> static bool Execute(GameObject* object, F&& call) {
        if (!object) return false;
        std::vector<Ref<Component>> handlers;
        for (H* h : Handlers<H>(*object))
            handlers.emplace_back(dynamic_cast<Component*>(h));
        // A handler may destroy or disable the others; those still live get the event.
        for (const Ref<Component>& ref : handlers) {
            Component* c = ref.get();
            if (!c || c->destroying() || !c->isActiveAndEnabled()) continue;
            if (auto* h = ComponentCast<H>(c)) call(*h);
        }
        return !handlers.empty();
    }

    /// Sends to the first object up from `start` that handles H; returns it (or null).
    template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
        GameObject* target = GetEventHandler<H>(start);
        if (target) Execute<H>(target, call);
        return target;
    }

private:
    template <class H> static H* LiveHandler(Component* c) {
        H* h = ComponentCast<H>(c);
        return h && !c->destroying() && c->isActiveAndEnabled() ? h : nullptr;
    }
};

} // namespace engine
