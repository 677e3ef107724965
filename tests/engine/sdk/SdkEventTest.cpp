/*
 * Checks what SdkEvent promises when listeners are dropped while it is being raised, from another
 * thread or from inside a listener, and that SdkSubscriptions drops its listeners when it is
 * destroyed. The threaded tests stop a raise in the middle with promises, so the removal is known
 * to happen during it.
 */
#include "engine/sdk/SdkEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using engine::sdk::SdkEvent;
using engine::sdk::SdkSubscriptions;

namespace {

/// An event raised on a thread of its own, whose first listener holds the raise until released:
/// the main thread plays the game code that drops listeners meanwhile.
struct HeldRaise {
    SdkEvent<int> event;
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> holderReturned{false};
    // This initialiser uses event, and the listener uses the promises and the flag, so all of them
    // are declared above it. A promise can be set only once, so one HeldRaise serves one raise.
    int holder = event.Add([this](int) {
        entered.set_value();
        release.get_future().wait();
        // Long enough that a removal which did not wait would be seen returning first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        holderReturned = true;
    });
    std::thread raiser;

    void Start() {
        raiser = std::thread([this] { event.Raise(1); });
        // Returns only when the holder is running, which puts whatever the test does next inside
        // the raise.
        entered.get_future().wait();
    }
    // Destroying a joinable std::thread ends the program, hence the join; release must have been
    // set by then or the join never returns.
    ~HeldRaise() {
        if (raiser.joinable()) raiser.join();
    }
};

} // namespace

TEST(SdkEvent, AListenerRemovedDuringARaiseIsNotCalledAfterwards) {
    HeldRaise held;
    int later = 0;
    const int laterId = held.event.Add([&](int) { ++later; });
    held.Start();
    // The holder is still blocked and is only released on the next line, so this call must return
    // without waiting for the whole raise.
    held.event.Remove(laterId);
    held.release.set_value();
    held.raiser.join();
    EXPECT_EQ(later, 0);
}

TEST(SdkEvent, DroppingARunningListenerWaitsUntilItReturns) {
    for (const bool clearAll : {false, true}) {
        SCOPED_TRACE(clearAll ? "Clear" : "Remove");
        HeldRaise held;
        held.Start();
        // The main thread is about to block in Clear or Remove, so another thread has to let the
        // holder go.
        std::thread release([&] { held.release.set_value(); });
        clearAll ? held.event.Clear() : held.event.Remove(held.holder);
        EXPECT_TRUE(held.holderReturned);
        release.join();
    }
}

TEST(SdkEvent, AListenerMayRemoveItselfAndItsNeighbours) {
    SdkEvent<int> event;
    int calls = 0, neighbour = 0;
    int self = 0;
    // Ids count up from 1, so the neighbour's id can be written down before it is added; the
    // ASSERT below confirms it.
    const int other = 2;
    self = event.Add([&](int) {
        // Dropping a listener normally waits for it to return, which would hang here, so a
        // listener must be able to drop itself without that wait.
        ++calls;
        event.Remove(self);
        event.Remove(other);
    });
    ASSERT_EQ(event.Add([&](int) { ++neighbour; }), other);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(neighbour, 0);
    EXPECT_EQ(event.listenerCount(), 0);
}

TEST(SdkEvent, SubscriptionsEndWithTheirOwner) {
    SdkEvent<int> first;
    SdkEvent<> second;
    int heard = 0;
    {
        SdkSubscriptions subscriptions;
        subscriptions.Add(first, [&](int n) { heard += n; });
        subscriptions.Add(second, [&] { ++heard; });
        first.Raise(2);
        second.Raise();
    }
    first.Raise(5);
    second.Raise();
    // 2 from the first event plus 1 from the second; the two raises after the scope add nothing.
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(first.listenerCount() + second.listenerCount(), 0);
}
