#include "bench/core/AllocationCounter.h"

#include "framework/events/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tarvix::common;

namespace {

struct Sink {
    long long total = 0;
    void OnCoins(const EventPayload& p) { total += std::any_cast<int>(p); }
    void OnPing() { ++total; }
};

/// A listener bound to an engine object: the hub checks its handle before each call.
struct ObjectSink : engine::Object {
    long long total = 0;
    void OnCoins(const EventPayload& p) { total += std::any_cast<int>(p); }
};

// One dispatch to N listeners with an int payload, as the coin balance is broadcast.
void BM_DispatchToListeners(benchmark::State& state) {
    EventDispatcher::ClearAll();
    auto& hub = EventDispatcher::Instance();
    // Sized once and never grown, because the dispatcher is given the address of each element.
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto& s : sinks)
        hub.AddListener(EventKey::OnCoinChanged, &s, &Sink::OnCoins);
    // Built before the first reading of the allocation counter, so the payload's own construction
    // isn't counted.
    const EventPayload coins(100);
    const std::size_t before = allocation_counter::count.load();
    for (auto _ : state)
        hub.Dispatch(EventKey::OnCoinChanged, coins);
    const std::size_t allocations = allocation_counter::count.load() - before;
    // An inverted rate is elapsed time divided by the count: 1000 iterations with 64 listeners
    // divide by 64000 calls.
    state.counters["ns_per_listener"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_dispatch"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(sinks.front().total);
    EventDispatcher::ClearAll();
}
BENCHMARK(BM_DispatchToListeners)->Arg(1)->Arg(8)->Arg(64);

// The same to listeners bound to engine objects, as the game's components listen.
void BM_DispatchToObjectListeners(benchmark::State& state) {
    EventDispatcher::ClearAll();
    auto& hub = EventDispatcher::Instance();
    std::vector<std::unique_ptr<ObjectSink>> sinks;
    for (int i = 0; i < state.range(0); ++i) {
        sinks.push_back(std::make_unique<ObjectSink>());
        hub.AddListener(EventKey::OnCoinChanged, sinks.back().get(), &ObjectSink::OnCoins);
    }
    const EventPayload coins(100);
    const std::size_t before = allocation_counter::count.load();
    for (auto _ : state)
        hub.Dispatch(EventKey::OnCoinChanged, coins);
    const std::size_t allocations = allocation_counter::count.load() - before;
    state.counters["allocs_per_dispatch"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(sinks.front()->total);
    EventDispatcher::ClearAll();
}
BENCHMARK(BM_DispatchToObjectListeners)->Arg(1)->Arg(8)->Arg(64);

// Dispatch without payload to a key with no listeners left (the common "nobody cares" case).
void BM_DispatchEmptyKey(benchmark::State& state) {
    EventDispatcher::ClearAll();
    auto& hub = EventDispatcher::Instance();
    Sink s;
    hub.AddListener(EventKey::CHARACTER_DIE, &s, &Sink::OnPing);
    hub.RemoveListener(EventKey::CHARACTER_DIE, &s, &Sink::OnPing);
    for (auto _ : state)
        hub.Dispatch(EventKey::CHARACTER_DIE);
    EventDispatcher::ClearAll();
}
BENCHMARK(BM_DispatchEmptyKey);

} // namespace
