#pragma once

#include "framework/events/EventKey.h"
#include "framework/events/EventRegistries.h"
#include "framework/singleton/Singleton.h"

#include <string>
#include <typeindex>

namespace tarvix::common {

/// The global event hub: synchronous dispatch to every listener of a key, in registration order.
/// EventKey and integer keys share one registry; string keys and typed keys have their own.
/// Only integer- and string-key dispatches can write the "No dispatch to send" debug line.
class EventDispatcher : public Singleton<EventDispatcher> {
public:
    // ---- EventKey (the forms the game uses; never logs) ----
    void AddListener(EventKey key, EventCallback callback, bool showDebugLog = false);
    template <class T>
    void AddListener(EventKey key, T* object, void (T::*method)(const EventPayload&),
                     bool showDebugLog = false) {
        AddListener(key, Listener(object, method), showDebugLog);
    }
    template <class T>
    void AddListener(EventKey key, T* object, void (T::*method)(), bool showDebugLog = false) {
        AddListener(key, Listener(object, method), showDebugLog);
    }
    void RemoveListener(EventKey key, const ListenerId& id, bool showDebugLog = false);
    template <class T, class M>
    void RemoveListener(EventKey key, T* object, M method, bool showDebugLog = false) {
        RemoveListener(key, Listener(object, method).id, showDebugLog);
    }
    void RemoveListener(EventKey key);
    void Dispatch(EventKey key, const EventPayload& value = {});

    // ---- integer keys ----
    void AddListener(std::int32_t key, EventCallback callback, bool showDebugLog = false);
    template <class T, class M>
    void AddListener(std::int32_t key, T* object, M method, bool showDebugLog = false) {
        AddListener(key, Listener(object, method), showDebugLog);
    }
    void RemoveListener(std::int32_t key, const ListenerId& id, bool showDebugLog = false);
    template <class T, class M>
    void RemoveListener(std::int32_t key, T* object, M method, bool showDebugLog = false) {
        RemoveListener(key, Listener(object, method).id, showDebugLog);
    }
    void RemoveListener(std::int32_t key);
    void Dispatch(std::int32_t key, const EventPayload& value = {}, bool showDebugLog = false);

    // ---- string keys ----
    void AddListener(const std::string& key, EventCallback callback, bool showDebugLog = false);
    template <class T, class M>
    void AddListener(const std::string& key, T* object, M method, bool showDebugLog = false) {
        AddListener(key, Listener(object, method), showDebugLog);
    }
    void RemoveListener(const std::string& key, const ListenerId& id, bool showDebugLog = false);
    template <class T, class M>
    void RemoveListener(const std::string& key, T* object, M method, bool showDebugLog = false) {
        RemoveListener(key, Listener(object, method).id, showDebugLog);
    }
    void RemoveListener(const std::string& key);
    void Dispatch(const std::string& key, const EventPayload& value = {}, bool showDebugLog = false);

    // ---- typed keys: the key is the payload type P (a subclass of EventParams) ----
    template <class P, class T> void AddListener(T* object, void (T::*method)(const P*)) {
        ParamsEventObserver::Instance().AddListener(
            typeid(P), detail::MakeId(object, method),
            [object, method](const EventParams* p) { (object->*method)(dynamic_cast<const P*>(p)); },
            detail::OwnerOf(object));
    }
    template <class P, class T> void AddListener(T* object, void (T::*method)()) {
        ParamsEventObserver::Instance().AddListener(
            typeid(P), detail::MakeId(object, method),
            [object, method](const EventParams*) { (object->*method)(); }, detail::OwnerOf(object));
    }
    template <class P, class T, class M> void RemoveListener(T* object, M method) {
        ParamsEventObserver::Instance().RemoveListener(typeid(P), detail::MakeId(object, method));
    }
    template <class P> void RemoveListener() {
        ParamsEventObserver::Instance().RemoveListener(std::type_index(typeid(P)));
    }
    template <class P> void Dispatch(const P* payload = nullptr) {
        ParamsEventObserver::Instance().Dispatch(typeid(P), payload);
    }

    /// Forgets every registration of every registry (test isolation only).
    static void ClearAll();

private:
    friend class Singleton<EventDispatcher>;
    EventDispatcher() = default;
};

/// Printable form of a payload for log lines: empty for none, the value for numbers, bools and text.
std::string DescribePayload(const EventPayload& value);

} // namespace tarvix::common
