#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine::sdk {

/// An event of an outside SDK: listeners may be added and removed from any thread, and Raise calls
/// them on the raising thread (the SDK's worker), outside the lock, so a listener may add or remove
/// listeners of its own event. Listeners added during a Raise are called from the next one on.
///
/// Once Remove or Clear returns, a removed listener is not running on another thread and is never
/// called again, so an object may drop its listeners in its destructor while the worker raises
/// events (a listener that removes itself returns at once and simply is not called again).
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
        std::unique_lock lock(mutex_);
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
        WaitUntilNotRunning(lock, [id](int running) { return running == id; });
    }
    void Clear() {
        std::unique_lock lock(mutex_);
        listeners_.clear();
        WaitUntilNotRunning(lock, [](int) { return true; });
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
        for (const Entry& e : listeners) {
            {
                std::lock_guard lock(mutex_);
                // Removed by an earlier listener of this Raise or by another thread meanwhile.
                if (std::none_of(listeners_.begin(), listeners_.end(),
                                 [&](const Entry& live) { return live.id == e.id; }))
                    continue;
                running_.push_back({e.id, std::this_thread::get_id()});
            }
            const Finished finished{*this, e.id};
            (*e.listener)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    struct Running {
        int id;
        std::thread::id thread;
    };
    // Takes the call off the running list even when the listener throws.
    struct Finished {
        const SdkEvent& event;
        int id;
        ~Finished() {
            std::lock_guard lock(event.mutex_);
            const auto self = std::this_thread::get_id();
            auto it = std::find_if(event.running_.begin(), event.running_.end(),
                                   [&](const Running& r) { return r.id == id && r.thread == self; });
            if (it != event.running_.end()) event.running_.erase(it);
            event.finished_.notify_all();
        }
    };

    // Waits for the matching calls on other threads; the caller's own (a listener removing itself
    // or its neighbours) cannot finish while it waits, and is already out of the list.
    template <class Matches> void WaitUntilNotRunning(std::unique_lock<std::mutex>& lock, Matches matches) {
        const auto self = std::this_thread::get_id();
        finished_.wait(lock, [&] {
            return std::none_of(running_.begin(), running_.end(),
                                [&](const Running& r) { return r.thread != self && matches(r.id); });
        });
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    std::vector<Entry> listeners_;
    mutable std::vector<Running> running_;
    int nextId_ = 1;
};

/// The listeners one object has added to SDK events, removed together when it is destroyed, so no
/// event reaches the object once it is gone. The events must outlive it.
class SdkSubscriptions {
public:
    SdkSubscriptions() = default;
    SdkSubscriptions(const SdkSubscriptions&) = delete;
    SdkSubscriptions& operator=(const SdkSubscriptions&) = delete;
    ~SdkSubscriptions() { RemoveAll(); }

    template <class... Args, class F> void Add(SdkEvent<Args...>& event, F&& listener) {
        const int id = event.Add(std::forward<F>(listener));
        std::lock_guard lock(mutex_);
        removers_.push_back([&event, id] { event.Remove(id); });
    }
    /// Returns once none of the listeners runs on another thread.
    void RemoveAll() {
        std::vector<std::function<void()>> removers;
        {
            std::lock_guard lock(mutex_);
            removers.swap(removers_);
        }
        for (const auto& remove : removers)
            remove();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> removers_;
};

} // namespace engine::sdk
