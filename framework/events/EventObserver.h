#pragma once

#include "framework/events/EventCallback.h"

#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvix::common {

/// The generic listener registry: key → listeners in order of registration. One instance per
/// concrete registry (`Derived`), made on first use and kept for the life of the process.
///
/// Changes during a dispatch of the same key: removed listeners are skipped at once (their slot
/// is cleared and compacted after the outermost dispatch), added ones wait for the next dispatch,
/// and a replaced one keeps its place and is called at most once. No listener runs twice in one
/// dispatch, and a dispatch allocates nothing. A listener bound to an engine object (`owner`) counts
/// as removed once that object is destroyed: it is skipped and dropped like a removed one.
template <class Derived, class K, class V> class EventObserver {
public:
    using Callback = std::function<void(const V&)>;

    static Derived& Instance() {
        static Derived instance;
        return instance;
    }

    void AddListener(const K& key, ListenerId id, Callback callback, engine::ObjectHandle owner = {}) {
        PerKey& listeners = observerDictionary[key];
        listeners.alive = true;
        DropOrphans(listeners);
        for (Entry& e : listeners.entries) {
            if (!e.removed && e.id == id) {
                e.callback = std::make_shared<Callback>(std::move(callback));
                e.owner = owner;
                return;
            }
        }
        listeners.entries.push_back({id, std::make_shared<Callback>(std::move(callback)), owner, false});
    }

    void RemoveListener(const K& key, ListenerId id) {
        auto it = observerDictionary.find(key);
        if (it == observerDictionary.end() || !it->second.alive) return;
        DropOrphans(it->second);
        for (Entry& e : it->second.entries) {
            if (!e.removed && e.id == id) {
                MarkRemoved(it->second, e);
                return;
            }
        }
    }

    /// Removes the key with all its listeners.
    void RemoveListener(const K& key) {
        auto it = observerDictionary.find(key);
        if (it == observerDictionary.end()) return;
        if (it->second.dispatching > 0) {
            // Erased once the running dispatch is over; until then it counts as absent.
            for (Entry& e : it->second.entries)
                MarkRemoved(it->second, e);
            it->second.alive = false;
            return;
        }
        observerDictionary.erase(it);
    }

    /// Calls every listener of `key` with `value`; false when the key has no entry at all.
    bool Dispatch(const K& key, const V& value) {
        auto it = observerDictionary.find(key);
        if (it == observerDictionary.end() || !it->second.alive) return false;
        PerKey& listeners = it->second;
        ++listeners.dispatching;
        struct Leave {
            EventObserver& self;
            const K& key;
            PerKey& listeners;
            ~Leave() { self.LeaveDispatch(key, listeners); }
        } leave{*this, key, listeners};
        const std::size_t count = listeners.entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = listeners.entries[i];
            if (e.removed) continue;
            if (Orphaned(e)) {
                MarkRemoved(listeners, e);
                continue;
            }
            // Hold on to it: the callback may replace or remove itself while it runs.
            const std::shared_ptr<Callback> callback = e.callback;
            (*callback)(value);
        }
        return true;
    }

    bool HasKey(const K& key) const {
        auto it = observerDictionary.find(key);
        return it != observerDictionary.end() && it->second.alive;
    }
    /// Live listeners of `key`.
    int ListenerCount(const K& key) const {
        auto it = observerDictionary.find(key);
        if (it == observerDictionary.end() || !it->second.alive) return 0;
        int n = 0;
        for (const Entry& e : it->second.entries)
            n += e.removed || Orphaned(e) ? 0 : 1;
        return n;
    }
    /// Forgets every registration (test isolation only; the game never clears the hub).
    void Clear() {
        for (auto it = observerDictionary.begin(); it != observerDictionary.end();) {
            if (it->second.dispatching > 0) {
                RemoveListener(it->first);
                ++it;
            } else {
                it = observerDictionary.erase(it);
            }
        }
    }

protected:
    EventObserver() = default;

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Callback> callback;
        engine::ObjectHandle owner; // none for listeners not bound to an engine object
        bool removed = false;
    };
    struct PerKey {
        std::vector<Entry> entries;
        int dispatching = 0;
        bool alive = true;
        bool holes = false;
    };

    static bool Orphaned(const Entry& e) {
        return e.owner.index != 0 && engine::Object::Resolve(e.owner) == nullptr;
    }

    /// Marks the listeners whose owner is gone as removed, before a change looks for an identity
    /// that a new object at the same address may share.
    void DropOrphans(PerKey& listeners) {
        bool any = false;
        for (Entry& e : listeners.entries)
            if (!e.removed && Orphaned(e)) e.removed = any = true;
        if (!any) return;
        if (listeners.dispatching == 0)
            std::erase_if(listeners.entries, [](const Entry& x) { return x.removed; });
        else
            listeners.holes = true;
    }

    void MarkRemoved(PerKey& listeners, Entry& e) {
        e.removed = true;
        if (listeners.dispatching == 0) {
            std::erase_if(listeners.entries, [](const Entry& x) { return x.removed; });
        } else {
            listeners.holes = true;
        }
    }

    void LeaveDispatch(const K& key, PerKey& listeners) {
        if (--listeners.dispatching > 0) return;
        if (!listeners.alive) {
            observerDictionary.erase(key);
            return;
        }
        if (listeners.holes) {
            std::erase_if(listeners.entries, [](const Entry& x) { return x.removed; });
            listeners.holes = false;
        }
    }

public:
    /// key → listeners; public as the registry's one field.
    std::unordered_map<K, PerKey> observerDictionary;
};

} // namespace tarvix::common
