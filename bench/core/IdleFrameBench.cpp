#include "bench/core/AllocationCounter.h"

#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Waiter : Behaviour {
    Routine Wait() {
        for (;;)
            co_await NextFrame();
    }
};

// A frame in which nothing happens but what stays pending: objects whose delayed destroy is not
// due yet, and an object deactivated while its behaviour ran routines. Such a frame allocates nothing.
void BM_IdleFrame(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < state.range(0); ++i)
        Destroy(GameObject::Create("doomed later"), 1e6f);
    GameObject* sleeper = GameObject::Create("sleeper");
    auto* waiter = sleeper->AddComponent<Waiter>();
    for (int i = 0; i < 4; ++i)
        waiter->StartCoroutine(waiter->Wait());
    Engine::Tick(1.f / 60.f);
    sleeper->SetActive(false);
    Engine::Tick(1.f / 60.f);
    const std::size_t before = allocation_counter::count.load();
    for (auto _ : state)
        Engine::Tick(1.f / 60.f);
    state.counters["allocs_per_frame"] = static_cast<double>(allocation_counter::count.load() - before) /
                                         static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_IdleFrame)->Arg(1)->Arg(64);

// Deactivating an object whose behaviour runs routines: the routines end, nothing is allocated.
void BM_DeactivateWithRoutines(benchmark::State& state) {
    Engine::Reset();
    GameObject* object = GameObject::Create("toggled");
    auto* waiter = object->AddComponent<Waiter>();
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        object->SetActive(true);
        for (int i = 0; i < state.range(0); ++i)
            waiter->StartCoroutine(waiter->Wait());
        state.ResumeTiming();
        const std::size_t before = allocation_counter::count.load();
        object->SetActive(false);
        allocations += allocation_counter::count.load() - before;
    }
    state.counters["allocs_per_deactivation"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_DeactivateWithRoutines)->Arg(1)->Arg(16);

} // namespace
