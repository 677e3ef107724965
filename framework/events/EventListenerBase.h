#pragma once

#include "framework/events/EventDispatcher.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace tarvix::common {

/// A component that holds one event binding: `listener(true)` adds the callback, `listener(false)`
/// removes it. Subclasses decide when each happens.
class EventListenerBase : public engine::Behaviour {
public:
    std::function<void(bool)> listener;

    /// Replaces the binding by one for `callback` under `key` and turns it on at once.
    void SetListener(EventKey key, EventCallback callback);
    void SetListener(std::int32_t key, EventCallback callback);
    void SetListener(const std::string& key, EventCallback callback);
    template <class K, class T, class M> void SetListener(const K& key, T* object, M method) {
        SetListener(key, Listener(object, method));
    }
    /// Typed binding: the key is the payload type P.
    template <class P, class T, class M> void SetTypedListener(T* object, M method) {
        Bind([object, method](bool on) {
            if (on)
                EventDispatcher::Instance().AddListener<P>(object, method);
            else
                EventDispatcher::Instance().RemoveListener<P>(object, method);
        });
    }

protected:
    void Call(bool on) {
        if (listener) listener(on);
    }

private:
    void Bind(std::function<void(bool)> binding);
};

/// On while its component is enabled.
class EvenDisableListener final : public EventListenerBase {
public:
    void OnEnable() override { Call(true); }
    void OnDisable() override { Call(false); }
};

/// On from creation to destruction.
class EventDestroyListener final : public EventListenerBase {
public:
    void Awake() override { Call(true); }
    void OnDestroy() override { Call(false); }
};

/// Registers a callback on `mono`'s object through the auto-unregistering component of the wanted
/// kind (added when missing): until the object is disabled, or until it is destroyed.
struct EventDispatcherExtension {
    template <class K>
    static void RegisterListener(engine::Component& mono, const K& key, EventCallback callback,
                                 bool untilDisable) {
        ListenerOf(mono, untilDisable).SetListener(key, std::move(callback));
    }
    template <class K, class T, class M>
    static void RegisterListener(engine::Component& mono, const K& key, T* object, M method,
                                 bool untilDisable) {
        RegisterListener(mono, key, Listener(object, method), untilDisable);
    }

private:
    static EventListenerBase& ListenerOf(engine::Component& mono, bool untilDisable);
};

} // namespace tarvix::common
