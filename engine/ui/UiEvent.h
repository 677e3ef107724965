#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/ActionRegistry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A call set by the designer: the registered action `method` of `target`.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
};

/// What a widget does when something happens: the designer's calls (content) and listeners added
/// by code. Invoke runs the designer's calls first, then the listeners in the order they were
/// added; listeners added or removed during Invoke take effect from the next Invoke.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the listeners added by code; the designer's calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        const std::vector<PersistentCall> calls = persistentCalls;
        for (const PersistentCall& call : calls) {
            Object* target = call.target.get();
            if (!target) continue;
            if (const ActionRegistry::Action* action = ActionRegistry::Find(*target, call.method))
                (*action)(*target);
            else
                Log::Error("UiEvent: " + target->name() + " has no action \"" + call.method + "\"");
        }
        const std::vector<Entry> listeners = listeners_;
        for (const Entry& e : listeners)
            e.listener(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

namespace detail {
void ReadPersistentCalls(const nlohmann::json& v, std::vector<PersistentCall>& calls, FieldReader& r);
nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls, FieldWriter& w);
void CopyPersistentCalls(const std::vector<PersistentCall>& s, std::vector<PersistentCall>& d,
                         const CloneMap& map);

/// The codec of every UiEvent: its designer's calls, which `calls` finds in the field.
class PersistentCallsCodec final : public FieldCodec {
public:
    PersistentCallsCodec(std::vector<PersistentCall>* (*calls)(void*),
                         const std::vector<PersistentCall>* (*constCalls)(const void*))
        : calls_(calls), constCalls_(constCalls) {}
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override;
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override;

private:
    std::vector<PersistentCall>* (*calls_)(void*);
    const std::vector<PersistentCall>* (*constCalls_)(const void*);
};
} // namespace detail

/// Content writes an event as a list of calls: [{"target": <reference>, "method": "Play"}].
/// Listeners added by code are never copied.
template <class... Args> struct FieldTraits<UiEvent<Args...>> {
    static std::string KindName() { return "event"; }
    static void Copy(const UiEvent<Args...>& s, UiEvent<Args...>& d, const CloneMap& map) {
        detail::CopyPersistentCalls(s.persistentCalls, d.persistentCalls, map);
    }
    static const FieldCodec& Codec() {
        static const detail::PersistentCallsCodec codec(
            [](void* f) { return &static_cast<UiEvent<Args...>*>(f)->persistentCalls; },
            [](const void* f) { return &static_cast<const UiEvent<Args...>*>(f)->persistentCalls; });
        return codec;
    }
    static void Read(const nlohmann::json& v, UiEvent<Args...>& d, FieldReader& r) {
        detail::ReadPersistentCalls(v, d.persistentCalls, r);
    }
    static JsonOf<UiEvent<Args...>> Write(const UiEvent<Args...>& s, FieldWriter& w) {
        return detail::WritePersistentCalls(s.persistentCalls, w);
    }
};

} // namespace engine
