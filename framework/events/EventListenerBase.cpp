/*
 * Pairs registering with unregistering by wrapping both in one function of a bool: true adds the
 * callback to the dispatcher, false removes it by id. SetListener builds that function and hands
 * it to Bind, which stores it and switches it on. ListenerOf finds or adds the component to use,
 * with a separate type for each of the two lifetimes.
 */
#include "framework/events/EventListenerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace tarvix::common {

void EventListenerBase::Bind(std::function<void(bool)> binding) {
    listener = std::move(binding);
    Call(true);
}

void EventListenerBase::SetListener(EventKey key, EventCallback callback) {
    SetListener(static_cast<std::int32_t>(key), std::move(callback));
}

void EventListenerBase::SetListener(std::int32_t key, EventCallback callback) {
    Bind([key, callback = std::move(callback)](bool on) {
        // Passes a copy of the captured callback, so the binding can be switched on again after
        // being switched off.
        if (on)
            EventDispatcher::Instance().AddListener(key, callback);
        else
            EventDispatcher::Instance().RemoveListener(key, callback.id);
    });
}

void EventListenerBase::SetListener(const std::string& key, EventCallback callback) {
    Bind([key, callback = std::move(callback)](bool on) {
        if (on)
            EventDispatcher::Instance().AddListener(key, callback);
        else
            EventDispatcher::Instance().RemoveListener(key, callback.id);
    });
}

EventListenerBase& EventDispatcherExtension::ListenerOf(engine::Component& mono, bool untilDisable) {
    engine::GameObject& object = mono.gameObject();
    if (untilDisable) {
        if (auto* existing = object.GetComponent<EvenDisableListener>()) return *existing;
        return *object.AddComponent<EvenDisableListener>();
    }
    // A second request for the same object and lifetime returns the component already there.
    if (auto* existing = object.GetComponent<EventDestroyListener>()) return *existing;
    return *object.AddComponent<EventDestroyListener>();
}

ENGINE_REGISTER_TYPE(EvenDisableListener, "EvenDisableListener") {}
ENGINE_REGISTER_TYPE(EventDestroyListener, "EventDestroyListener") {}

} // namespace tarvix::common
