/*
 * Measures coroutines run by the engine: resuming N waiting ones in a frame, and starting and
 * stopping a single one. Both use the same endless loop on a component. The engine's state is
 * global, so each benchmark resets it before and after.
 */
#include "bench/core/AllocationCounter.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Looper : Behaviour {
    long long resumes = 0;
    Routine Loop() {
        // Never finishes, so each looper stays in the waiting set and has to be stopped from
        // outside.
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

// Cost of one frame's routine pass, per resumed routine: N routines waiting for the next frame.
void BM_RoutineResume(benchmark::State& state) {
    Engine::Reset();
    std::vector<Looper*> loopers;
    for (int i = 0; i < state.range(0); ++i) {
        auto* l = GameObject::Create("looper")->AddComponent<Looper>();
        l->StartCoroutine(l->Loop());
        loopers.push_back(l);
    }
    // Read after the set-up, so creating the objects and starting their routines isn't counted.
    const std::size_t before = allocation_counter::count.load();
    for (auto _ : state)
        Engine::Tick(1.f / 60.f);
    const std::size_t allocations = allocation_counter::count.load() - before;
    // The whole Tick is divided among the routines, so the fixed cost of a frame weighs most at N
    // = 10.
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(loopers.front()->resumes);
    Engine::Reset();
}
BENCHMARK(BM_RoutineResume)->Arg(10)->Arg(100)->Arg(1000);

// Start and finish of a routine that waits once (the cost of StartCoroutine).
void BM_RoutineStart(benchmark::State& state) {
    Engine::Reset();
    auto* l = GameObject::Create("starter")->AddComponent<Looper>();
    for (auto _ : state) {
        Coroutine c = l->StartCoroutine(l->Loop());
        // Without this, each iteration would leave another endless routine behind.
        l->StopCoroutine(c);
    }
    Engine::Reset();
}
BENCHMARK(BM_RoutineStart);

} // namespace
