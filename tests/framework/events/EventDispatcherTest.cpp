/*
 * Pins down the contract of the event hub: who is called, in what order, how often, and what
 * becomes of listeners that change or die. Listeners are registered under an event key, an
 * integer, a string or a payload type, and a dispatch calls them synchronously on the sender's
 * stack. The hub is a single shared instance, so the fixture empties it around each test. Plain
 * structs serve as listeners where lifetime does not matter, and engine components where the hub
 * has to notice that an object was destroyed.
 */
#include "framework/events/EventDispatcher.h"
#include "framework/events/EventListenerBase.h"

#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingCanvas.h"

#include <vector>

using namespace tarvix::common;

namespace {

class EventDispatcherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry outlives a test, so listeners left by an earlier one would answer keys
        // reused here.
        EventDispatcher::ClearAll();
    }
    void TearDown() override {
        // The test's local listeners are out of scope by now and the hub may still point at them,
        // so it is emptied before the engine is torn down.
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    EventDispatcher& hub = EventDispatcher::Instance();
};

struct Counter {
    int calls = 0;
    std::vector<int> payloads;
    void OnEvent() { ++calls; }
    void OnValue(const EventPayload& p) {
        ++calls;
        // An empty payload is recorded as -1. The cast throws if the payload holds something other
        // than an int.
        payloads.push_back(p.has_value() ? std::any_cast<int>(p) : -1);
    }
};

// For typed events the struct type itself is the key, so no key value is needed.
struct Coins : EventParams {
    int amount = 0;
};

struct TypedListener {
    int last = -1;
    // A dispatch without a payload arrives as null and is stored as 0, which stays distinct from
    // the initial -1 for never called.
    void OnCoins(const Coins* c) { last = c ? c->amount : 0; }
};

/// Listens while enabled, as the game's components do.
struct EnabledListener : engine::Behaviour {
    int calls = 0;
    void Hit() { ++calls; }
    void OnEnable() override {
        EventDispatcher::Instance().AddListener(EventKey::CHARACTER_DIE, this, &EnabledListener::Hit);
    }
    void OnDisable() override {
        EventDispatcher::Instance().RemoveListener(EventKey::CHARACTER_DIE, this, &EnabledListener::Hit);
    }
};

/// Listens and never removes itself; counts into memory that outlives it.
struct Forgetful : engine::Behaviour {
    int* calls = nullptr;
    void Hit() { ++*calls; }
    void HitValue(const EventPayload&) { ++*calls; }
    void OnCoins(const Coins*) { ++*calls; }
};

// The counter is attached after the component exists. Until then the pointer is null, so Hit must
// not run before this returns.
Forgetful* MakeForgetful(int* calls) {
    auto* f = engine::GameObject::Create("forgetful")->AddComponent<Forgetful>();
    f->calls = calls;
    return f;
}

} // namespace

TEST_F(EventDispatcherTest, EnableDisableEnableReceivesEachDispatchOnce) {
    auto* l = engine::GameObject::Create("listener")->AddComponent<EnabledListener>();
    l->SetEnabled(false);
    l->SetEnabled(true);
    hub.Dispatch(EventKey::CHARACTER_DIE);
    l->SetEnabled(false);
    hub.Dispatch(EventKey::CHARACTER_DIE);
    l->SetEnabled(true);
    hub.Dispatch(EventKey::CHARACTER_DIE);
    // Three dispatches, with the listener off during the second. A removal that failed would give
    // 3, and a registration doubled by enabling again would also raise the count.
    EXPECT_EQ(l->calls, 2);
}

TEST_F(EventDispatcherTest, SameCallbackTwiceIsOneListenerAndOneRemovalRemovesIt) {
    Counter c;
    hub.AddListener(EventKey::BEGIN, &c, &Counter::OnEvent);
    // A listener is identified by its object and method together, so this call does not add a
    // second entry.
    hub.AddListener(EventKey::BEGIN, &c, &Counter::OnEvent);
    hub.Dispatch(EventKey::BEGIN);
    EXPECT_EQ(c.calls, 1);
    hub.RemoveListener(EventKey::BEGIN, &c, &Counter::OnEvent);
    hub.Dispatch(EventKey::BEGIN);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(EventDispatcherTest, EventKeysAndIntegerKeysShareARegistryButStringsDoNot) {
    Counter byInt, byString;
    hub.AddListener(2, &byInt, &Counter::OnValue);
    hub.AddListener(std::string("2"), &byString, &Counter::OnValue);
    // The event key has the integer value 2, so it reaches the listener registered under 2. The
    // string "2" lives in a registry of its own.
    hub.Dispatch(EventKey::OnCoinChanged, EventPayload(150));
    EXPECT_EQ(byInt.payloads, std::vector<int>{150});
    EXPECT_EQ(byString.calls, 0);
}

TEST_F(EventDispatcherTest, DebugLineOnlyForKeysThatAreAbsent) {
    Counter c;
    // A key that never had a listener logs when asked to.
    hub.Dispatch(7, {}, true);
    EXPECT_EQ(log.Count("No dispatch to send"), 1);
    // A key whose listeners were removed one by one still exists: silence.
    hub.AddListener(30, &c, &Counter::OnEvent);
    hub.RemoveListener(30, &c, &Counter::OnEvent);
    // The line is asked for here too, but an existing key with an empty list does not count as
    // absent, so the total stays at 1.
    hub.Dispatch(30, {}, true);
    EXPECT_EQ(log.Count("No dispatch to send"), 1);
    // Removing the whole key makes it absent again.
    hub.RemoveListener(30);
    hub.Dispatch(30, EventPayload(5), true);
    EXPECT_EQ(log.Count("(key:30, action:5)"), 1);
    // EventKey dispatches never log.
    hub.Dispatch(EventKey::LOAD_LEVEL);
    // The two lines are those of key 7 and of key 30 after its removal; this dispatch adds none.
    EXPECT_EQ(log.Count("No dispatch to send"), 2);
}

TEST_F(EventDispatcherTest, ListenersRunInRegistrationOrderAndReplacementKeepsItsPlace) {
    std::vector<int> order;
    struct Tagged {
        std::vector<int>* order;
        int id;
        void Run() { order->push_back(id); }
    };
    Tagged a{&order, 1}, b{&order, 2};
    hub.AddListener(40, &a, &Tagged::Run);
    hub.AddListener(40, &b, &Tagged::Run);
    // Registering the first listener again replaces it in place. Removing and appending it would
    // give 2, 1, and a plain append 1, 2, 1.
    hub.AddListener(40, &a, &Tagged::Run);
    hub.Dispatch(40);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchNeverCallAListenerTwice) {
    struct Mutator {
        EventDispatcher* hub;
        int selfCalls = 0, victimCalls = 0, lateCalls = 0;
        void Self() {
            ++selfCalls;
            // Re-registering itself, removing the next listener and adding a new one mid-dispatch.
            hub->AddListener(50, this, &Mutator::Self);
            // Victim was registered when the dispatch began but has not had its turn yet, so
            // removal must take effect within the running dispatch.
            hub->RemoveListener(50, this, &Mutator::Victim);
            hub->AddListener(50, this, &Mutator::Late);
        }
        void Victim() { ++victimCalls; }
        void Late() { ++lateCalls; }
    };
    Mutator m{&hub};
    hub.AddListener(50, &m, &Mutator::Self);
    hub.AddListener(50, &m, &Mutator::Victim);
    hub.Dispatch(50);
    EXPECT_EQ(m.selfCalls, 1);
    EXPECT_EQ(m.victimCalls, 0);
    // A listener added during a dispatch waits for the next one.
    EXPECT_EQ(m.lateCalls, 0);
    hub.Dispatch(50);
    EXPECT_EQ(m.selfCalls, 2);
    // In this second round Self registers Late again just before Late's turn, and Late still runs
    // exactly once.
    EXPECT_EQ(m.lateCalls, 1);
}

TEST_F(EventDispatcherTest, RemovingTheKeyBeingDispatchedIsSafe) {
    struct Remover {
        EventDispatcher* hub;
        int calls = 0, second = 0;
        void First() {
            ++calls;
            // This drops the whole list while the hub is still going through it, so the hub must
            // neither touch freed entries nor go on to Second.
            hub->RemoveListener(60);
        }
        void Second() { ++second; }
    };
    Remover r{&hub};
    hub.AddListener(60, &r, &Remover::First);
    hub.AddListener(60, &r, &Remover::Second);
    hub.Dispatch(60);
    EXPECT_EQ(r.second, 0);
    // The key is absent now, so this dispatch calls nobody and writes the debug line.
    hub.Dispatch(60, {}, true);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(log.Count("No dispatch to send"), 1);
}

TEST_F(EventDispatcherTest, AFailingListenerStopsTheDispatchAndReachesTheSender) {
    struct Thrower {
        int after = 0;
        void Throw() { throw std::runtime_error("listener failed"); }
        void After() { ++after; }
    };
    Thrower t;
    hub.AddListener(70, &t, &Thrower::Throw);
    hub.AddListener(70, &t, &Thrower::After);
    // The hub does not swallow the exception: it leaves Dispatch, and the listeners after the
    // failing one are skipped for that round.
    EXPECT_THROW(hub.Dispatch(70), std::runtime_error);
    EXPECT_EQ(t.after, 0);
    // The registry is intact afterwards.
    hub.RemoveListener(70, &t, &Thrower::Throw);
    // After is still registered and runs now, so the exception has not left the hub stuck in the
    // broken-off dispatch.
    hub.Dispatch(70);
    EXPECT_EQ(t.after, 1);
}

TEST_F(EventDispatcherTest, NestedDispatchOfAnotherKeyCompletesFirst) {
    std::vector<std::string> order;
    struct Nest {
        EventDispatcher* hub;
        std::vector<std::string>* order;
        void Outer() {
            order->push_back("outer-begin");
            // Dispatch is a direct call, not a queue: Inner has finished by the time it returns,
            // which puts "inner" between the two outer entries.
            hub->Dispatch(EventKey::MANAGER_WIN);
            order->push_back("outer-end");
        }
        void Inner() { order->push_back("inner"); }
    };
    Nest n{&hub, &order};
    hub.AddListener(EventKey::MANAGER_LOSE, &n, &Nest::Outer);
    hub.AddListener(EventKey::MANAGER_WIN, &n, &Nest::Inner);
    hub.Dispatch(EventKey::MANAGER_LOSE);
    EXPECT_EQ(order, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST_F(EventDispatcherTest, TypedKeysConvertThePayload) {
    TypedListener l;
    hub.AddListener<Coins>(&l, &TypedListener::OnCoins);
    Coins coins;
    coins.amount = 30;
    hub.Dispatch(&coins);
    EXPECT_EQ(l.last, 30);
    // The type is named but no object is sent, so the listener receives null and last goes from 30
    // to 0.
    hub.Dispatch<Coins>();
    EXPECT_EQ(l.last, 0);
    hub.RemoveListener<Coins>(&l, &TypedListener::OnCoins);
    coins.amount = 90;
    hub.Dispatch(&coins);
    // The value stays 0 instead of becoming 90, which shows that the listener is gone.
    EXPECT_EQ(l.last, 0);
}

TEST_F(EventDispatcherTest, LivePayloadIsSeenByReference) {
    std::vector<int> board{1};
    std::vector<int>* seen = nullptr;
    struct Keeper {
        std::vector<int>** seen;
        void Keep(const EventPayload& p) { *seen = std::any_cast<std::vector<int>*>(p); }
    };
    Keeper k{&seen};
    hub.AddListener(EventKey::ADD_LEADERBOARD, &k, &Keeper::Keep);
    // The payload carries a pointer, so the receiver sees later changes to the vector. The sender
    // must keep it alive for as long as a receiver holds on to it.
    hub.Dispatch(EventKey::ADD_LEADERBOARD, EventPayload(&board));
    board.push_back(2);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->size(), 2u);
}

TEST_F(EventDispatcherTest, AutoUnregisteringComponents) {
    Counter c;
    engine::GameObject* go = engine::GameObject::Create("holder");
    auto* holder = go->AddComponent<EnabledListener>();
    // Until disable: on now, off when the object is disabled, on again when re-enabled.
    EventDispatcherExtension::RegisterListener(*holder, EventKey::BEGIN, &c, &Counter::OnEvent, true);
    hub.Dispatch(EventKey::BEGIN);
    go->SetActive(false);
    hub.Dispatch(EventKey::BEGIN);
    go->SetActive(true);
    hub.Dispatch(EventKey::BEGIN);
    // The dispatches fall in the states on, off, on, so two of the three arrive.
    EXPECT_EQ(c.calls, 2);
    // Until destroy: survives deactivation, goes with the object.
    Counter d;
    // The listener is a plain local struct; it is the holder's lifetime that decides when the
    // registration ends.
    EventDispatcherExtension::RegisterListener(*holder, EventKey::SHIELD, &d, &Counter::OnEvent, false);
    go->SetActive(false);
    hub.Dispatch(EventKey::SHIELD);
    engine::DestroyImmediate(go);
    hub.Dispatch(EventKey::SHIELD);
    // The one call is from the dispatch while the object was inactive; the dispatch after its
    // destruction adds none.
    EXPECT_EQ(d.calls, 1);
}

TEST_F(EventDispatcherTest, ListenersOfDestroyedObjectsAreSkippedAndDropped) {
    // One row for each way to register. The lambdas in the table capture nothing, which lets them
    // convert to plain function pointers, so the hub and the listener are passed in as arguments.
    struct Form {
        const char* name;
        void (*add)(EventDispatcher&, Forgetful*);
        void (*dispatch)(EventDispatcher&);
        int (*listeners)();
    };
    const Form forms[] = {
        {"event key with payload",
         [](EventDispatcher& h, Forgetful* f) {
             h.AddListener(EventKey::CHARACTER_DIE, f, &Forgetful::HitValue);
         },
         [](EventDispatcher& h) { h.Dispatch(EventKey::CHARACTER_DIE, EventPayload(1)); },
         [] {
             // Event keys are kept in the integer registry, so the count is asked for under the
             // key's integer value.
             return IntEventObserver::Instance().ListenerCount(static_cast<int>(EventKey::CHARACTER_DIE));
         }},
        {"integer key", [](EventDispatcher& h, Forgetful* f) { h.AddListener(70, f, &Forgetful::Hit); },
         [](EventDispatcher& h) { h.Dispatch(70); },
         [] { return IntEventObserver::Instance().ListenerCount(70); }},
        {"string key",
         [](EventDispatcher& h, Forgetful* f) { h.AddListener(std::string("sliced"), f, &Forgetful::Hit); },
         [](EventDispatcher& h) { h.Dispatch(std::string("sliced")); },
         [] { return StringEventObserver::Instance().ListenerCount("sliced"); }},
        {"typed key", [](EventDispatcher& h, Forgetful* f) { h.AddListener<Coins>(f, &Forgetful::OnCoins); },
         [](EventDispatcher& h) { h.Dispatch<Coins>(); },
         [] { return ParamsEventObserver::Instance().ListenerCount(typeid(Coins)); }},
        {"lambda named by its owner",
         [](EventDispatcher& h, Forgetful* f) {
             // The lambda holds a bare pointer to f. Naming f as the owner is what lets the hub
             // see that the object is gone and skip the call.
             h.AddListener(72, Listener(f, 0, [f](const EventPayload&) { f->Hit(); }));
         },
         [](EventDispatcher& h) { h.Dispatch(72); },
         [] { return IntEventObserver::Instance().ListenerCount(72); }},
        {"auto-unregistering component on another object",
         [](EventDispatcher&, Forgetful* f) {
             auto* holder = engine::GameObject::Create("holder")->AddComponent<EnabledListener>();
             // The holder stays alive here and just f is destroyed, so the holder's own clean-up
             // cannot be what ends the registration.
             EventDispatcherExtension::RegisterListener(*holder, 71, f, &Forgetful::Hit, false);
         },
         [](EventDispatcher& h) { h.Dispatch(71); },
         [] { return IntEventObserver::Instance().ListenerCount(71); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        int calls = 0;
        // One object is destroyed at once, the other at the end of the frame, as a drowned character is.
        Forgetful* now = MakeForgetful(&calls);
        Forgetful* later = MakeForgetful(&calls);
        form.add(hub, now);
        form.add(hub, later);
        form.dispatch(hub);
        EXPECT_EQ(calls, 2);
        engine::DestroyImmediate(&now->gameObject());
        engine::Destroy(&later->gameObject());
        // The deferred destruction takes effect when this frame ends. Without it the second object
        // would still be listening.
        Frames(1);
        // The count is read before the next dispatch, so it must already leave out the dead
        // listeners.
        EXPECT_EQ(form.listeners(), 0);
        form.dispatch(hub);
        EXPECT_EQ(calls, 2);
    }
}

TEST_F(EventDispatcherTest, AListenerDestroyedDuringTheDispatchIsNotCalled) {
    struct Slicer {
        engine::GameObject* victim;
        void Slice() { engine::DestroyImmediate(victim); }
    };
    int victimCalls = 0, survivorCalls = 0;
    Forgetful* victim = MakeForgetful(&victimCalls);
    Forgetful* survivor = MakeForgetful(&survivorCalls);
    Slicer slicer{&victim->gameObject()};
    // Registration order matters: the slicer runs first and destroys the victim before the
    // victim's turn.
    hub.AddListener(EventKey::SHIELD_BLADE, &slicer, &Slicer::Slice);
    hub.AddListener(EventKey::SHIELD_BLADE, victim, &Forgetful::Hit);
    hub.AddListener(EventKey::SHIELD_BLADE, survivor, &Forgetful::Hit);
    hub.Dispatch(EventKey::SHIELD_BLADE);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(survivorCalls, 1);
    // Of the three registered, the slicer and the survivor remain.
    EXPECT_EQ(IntEventObserver::Instance().ListenerCount(static_cast<int>(EventKey::SHIELD_BLADE)), 2);
    // A new object that takes the victim's place registers afresh, as once.
    int newcomerCalls = 0;
    Forgetful* newcomer = MakeForgetful(&newcomerCalls);
    hub.AddListener(EventKey::SHIELD_BLADE, newcomer, &Forgetful::Hit);
    // The first victim no longer exists, so the slicer needs a new target before it runs again.
    // The former survivor now dies before its turn and keeps its count of 1.
    slicer.victim = &survivor->gameObject();
    hub.Dispatch(EventKey::SHIELD_BLADE);
    EXPECT_EQ(survivorCalls, 1);
    EXPECT_EQ(newcomerCalls, 1);
}

TEST_F(EventDispatcherTest, TheDebugPanelListsTheLiveListenersOfEveryKey) {
    Counter a, b;
    TypedListener typed;
    hub.AddListener(EventKey::CHARACTER_DIE, &a, &Counter::OnEvent);
    hub.AddListener(EventKey::CHARACTER_DIE, &b, &Counter::OnEvent);
    hub.AddListener(90, &a, &Counter::OnEvent);
    hub.AddListener(std::string("sliced"), &a, &Counter::OnEvent);
    hub.AddListener<Coins>(&typed, &TypedListener::OnCoins);
    int gone = 0;
    Forgetful* forgetful = MakeForgetful(&gone);
    hub.AddListener(EventKey::SHIELD, forgetful, &Forgetful::Hit);
    // The listener dies without being removed: its key stays in the list and is shown with 0
    // listeners.
    engine::DestroyImmediate(&forgetful->gameObject());
    testsupport::RecordingCanvas canvas;
    canvas.DrawPanel("Event hub");
    // Key 90 comes before 17 and 21, so the lines follow neither the numeric value nor the order
    // of registration. The three keys of the first line are 90, CHARACTER_DIE and SHIELD.
    EXPECT_EQ(canvas.lines,
              (std::vector<std::string>{"event and integer keys: 3", "  90: 1 listener",
                                        "  CHARACTER_DIE (17): 2 listeners", "  SHIELD (21): 0 listeners",
                                        "string keys: 1", "  \"sliced\": 1 listener", "typed keys: 1",
                                        "  Coins: 1 listener"}));
}
