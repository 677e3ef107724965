/*
 * Forwards the hub's calls to the registry that matches the kind of key. EventKey values are cast
 * to 32-bit integers and so meet the listeners of plain integer keys, while strings go to a
 * registry of their own. The dispatcher holds no listeners itself; it passes on each callback's
 * identity, function and owner.
 */
#include "framework/events/EventDispatcher.h"

#include "engine/core/Log.h"

namespace tarvix::common {

namespace {
// Delivers first and logs only if the registry reports false and the flag is set. Dispatch must
// stay the left operand: with the flag tested first, the short circuit would skip delivery.
template <class Registry, class K>
void DispatchWithLog(const K& key, const EventPayload& value, bool showDebugLog, const char* keyType) {
    if (Registry::Instance().Dispatch(key, value) || !showDebugLog) return;
    engine::Log::Info("[EventDispatcher{}] No dispatch to send: (key:{}, action:{})", keyType, key,
                      DescribePayload(value));
}
} // namespace

// The cast selects the integer overload; without it the function would call itself.
void EventDispatcher::AddListener(EventKey key, EventCallback callback, bool showDebugLog) {
    AddListener(static_cast<std::int32_t>(key), std::move(callback), showDebugLog);
}
void EventDispatcher::RemoveListener(EventKey key, const ListenerId& id, bool showDebugLog) {
    RemoveListener(static_cast<std::int32_t>(key), id, showDebugLog);
}
void EventDispatcher::RemoveListener(EventKey key) {
    RemoveListener(static_cast<std::int32_t>(key));
}
// Goes straight to the registry and ignores its result.
void EventDispatcher::Dispatch(EventKey key, const EventPayload& value) {
    IntEventObserver::Instance().Dispatch(static_cast<std::int32_t>(key), value);
}

// The flag is unnamed because registering logs nothing here. Only `invoke` is moved from, so `id`
// and `owner` stay readable whatever order the arguments are evaluated in.
void EventDispatcher::AddListener(std::int32_t key, EventCallback callback, bool) {
    IntEventObserver::Instance().AddListener(key, callback.id, std::move(callback.invoke), callback.owner);
}
// Needs no stored callback: an id made again from the same object and method compares equal.
void EventDispatcher::RemoveListener(std::int32_t key, const ListenerId& id, bool) {
    IntEventObserver::Instance().RemoveListener(key, id);
}
void EventDispatcher::RemoveListener(std::int32_t key) {
    IntEventObserver::Instance().RemoveListener(key);
}
void EventDispatcher::Dispatch(std::int32_t key, const EventPayload& value, bool showDebugLog) {
    DispatchWithLog<IntEventObserver>(key, value, showDebugLog, "<Int32>");
}

void EventDispatcher::AddListener(const std::string& key, EventCallback callback, bool) {
    StringEventObserver::Instance().AddListener(key, callback.id, std::move(callback.invoke), callback.owner);
}
void EventDispatcher::RemoveListener(const std::string& key, const ListenerId& id, bool) {
    StringEventObserver::Instance().RemoveListener(key, id);
}
void EventDispatcher::RemoveListener(const std::string& key) {
    StringEventObserver::Instance().RemoveListener(key);
}
void EventDispatcher::Dispatch(const std::string& key, const EventPayload& value, bool showDebugLog) {
    DispatchWithLog<StringEventObserver>(key, value, showDebugLog, "<String>");
}

// Includes the typed registry, which the header's templates fill directly.
void EventDispatcher::ClearAll() {
    IntEventObserver::Instance().Clear();
    StringEventObserver::Instance().Clear();
    ParamsEventObserver::Instance().Clear();
}

// any_cast matches the exact type, without conversions: an int 5 gives "5", but a long 5 falls
// through to the type name at the end, whose spelling depends on the compiler.
std::string DescribePayload(const EventPayload& value) {
    if (!value.has_value()) return "";
    if (auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
    if (auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
    if (auto* f = std::any_cast<float>(&value)) return fmt::format("{}", *f);
    if (auto* d = std::any_cast<double>(&value)) return fmt::format("{}", *d);
    if (auto* s = std::any_cast<std::string>(&value)) return *s;
    if (auto* c = std::any_cast<const char*>(&value)) return *c;
    return value.type().name();
}

} // namespace tarvix::common
