// Frame cost of tweens and animators, and heap allocations per frame once they run steadily.
#include "bench/core/AllocationCounter.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr float Frame = 1.f / 60.f;

void Fresh() {
    Engine::Reset();
    Application::SetHeadless(true);
}

/// Runs the measured frames and reports the heap allocations they made, per frame.
template <class F> void MeasureFrames(benchmark::State& state, F&& frame) {
    const auto before = static_cast<long long>(allocation_counter::count.load());
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(static_cast<long long>(allocation_counter::count.load()) - before) / static_cast<double>(frames);
}

// Steady state: endless yoyo moves, one per object.
void BM_TweenFrame(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("tweened");
        Tweens::LocalMove(go->transform(), {1.f, 2.f, 3.f}, 0.5f + 0.01f * i).SetLoops(-1, LoopType::Yoyo);
    }
    Engine::Tick(Frame);
    MeasureFrames(state, [] { Engine::Tick(Frame); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Fresh();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Shakes: the sinking platforms' tween.
void BM_ShakeFrame(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("platform");
        Tweens::ShakePosition(go->transform(), 1e6f, 0.08f, 15);
    }
    Engine::Tick(Frame);
    MeasureFrames(state, [] { Engine::Tick(Frame); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Fresh();
}
BENCHMARK(BM_ShakeFrame)->Arg(100)->Arg(1000);

// Churn: every frame a batch of short value tweens is made and an older batch completes.
void BM_TweenChurn(benchmark::State& state) {
    Fresh();
    float sink = 0.f;
    const int perFrame = static_cast<int>(state.range(0));
    auto batch = [&] {
        for (int i = 0; i < perFrame; ++i)
            Tween::To([&] { return sink; }, [&](float v) { sink = v; }, 1.f, 0.1f).OnComplete([&] {
                sink = 0.f;
            });
    };
    for (int i = 0; i < 10; ++i) {
        batch();
        Engine::Tick(Frame);
    }
    MeasureFrames(state, [&] {
        batch();
        Engine::Tick(Frame);
    });
    state.SetItemsProcessed(state.iterations() * perFrame);
    benchmark::DoNotOptimize(sink);
    Fresh();
}
BENCHMARK(BM_TweenChurn)->Arg(10)->Arg(100);

// A match's worth of walking characters (13) and a crowd, each skin with six parts.
void BM_AnimatorFrame(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* skin = GameObject::Create("skin");
        for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
            GameObject::Create(part, &skin->transform());
        Animator* animator = skin->AddComponent<Animator>();
        animator->SetInteger("animation", i % 2);
        animator->SetFloat("Idle", 0.5f);
    }
    Engine::Tick(Frame);
    MeasureFrames(state, [] { Engine::Tick(Frame); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Fresh();
}
BENCHMARK(BM_AnimatorFrame)->Arg(13)->Arg(200);

} // namespace

BENCHMARK_MAIN();
