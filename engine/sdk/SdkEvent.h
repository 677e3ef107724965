#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::sdk {

/// An event of an outside SDK: listeners may be added and removed from any thread, and Raise calls
/// them on the raising thread (the SDK's worker), outside the lock, so a listener may add or remove
/// listeners of its own event. Listeners added during a Raise are called from the next one on.
template <class... Args> class SdkEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Listener listener) {
        std::lock_guard lock(mutex_);
        listeners_.push_back({nextId_, std::make_shared<Listener>(std::move(listener))});
        return nextId_++;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    int listenerCount() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(listeners_.size());
    }
    void Raise(const Args&... args) const {
        std::vector<Entry> listeners;
        {
            std::lock_guard lock(mutex_);
            listeners = listeners_;
        }
        for (const Entry& e : listeners)
            (*e.listener)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace engine::sdk
