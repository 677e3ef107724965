// The navigation mesh of the largest arena (eight 3 x 0.5 x 3 platforms on a ring of radius 5 and a
// centre platform, cell size 0.1): a build from nothing, a rebuild after one platform sank (with the
// 13 characters of a match standing on it), one frame of 13 agents, and path queries. Heap
// allocations (operator new) per iteration are reported beside the times.
#include "bench/core/AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/ArenaGeometry.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;
using navigationtest::Platform;

namespace {

constexpr int Characters = 13;

struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

Geometry ArenaGeometry(int withoutPlatform = -1) {
    std::vector<Platform> platforms = navigationtest::RingArena();
    if (withoutPlatform >= 0) platforms.erase(platforms.begin() + withoutPlatform);
    Geometry g;
    navigationtest::AppendPlatforms(platforms, g.vertices, g.indices);
    return g;
}

void FreshEngine() {
    Engine::Reset();
    Application::SetHeadless(true);
    Random::InitState(7u);
}

/// The match's characters: one or two per platform, as a level spawns them.
std::vector<NavMeshAgent*> SpawnCharacters() {
    const std::vector<Platform> platforms = navigationtest::RingArena();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < Characters; ++i) {
        const Platform& p = platforms[i % platforms.size()];
        const Vector3 offset = i < static_cast<int>(platforms.size()) ? Vec3::zero : Vector3(0.6f, 0.f, 0.6f);
        GameObject* o = GameObject::Create("Character");
        o->transform().SetPosition(p.center + AngleAxis(p.yawDegrees, Vec3::up) * offset);
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    return agents;
}

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["new/iter"] = benchmark::Counter(
        static_cast<double>(allocation_counter::count.load() - before), benchmark::Counter::kAvgIterations);
}

// A build from nothing: nothing of an earlier build is kept.
void BM_BuildLargestArena(benchmark::State& state) {
    FreshEngine();
    const Geometry arena = ArenaGeometry();
    NavMesh::BuildNavMesh(arena.vertices, arena.indices, {}); // grows the scratch memory once
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NavMesh::RemoveAllNavMeshData();
        const std::size_t before = allocation_counter::count.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(NavMesh::BuildNavMesh(arena.vertices, arena.indices, {}));
        allocations += allocation_counter::count.load() - before;
    }
    state.counters["new/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_BuildLargestArena)->Unit(benchmark::kMillisecond);

// The rebuild after one ring platform sank, with the 13 characters of a match standing on the
// arena (the agents are placed again); the whole arena is built from nothing before each one.
void BM_RebuildAfterAPlatformSank(benchmark::State& state) {
    FreshEngine();
    const Geometry whole = ArenaGeometry();
    const Geometry sunk = ArenaGeometry(2);
    NavMesh::BuildNavMesh(whole.vertices, whole.indices, {});
    SpawnCharacters();
    NavMesh::BuildNavMesh(sunk.vertices, sunk.indices, {});
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NavMesh::RemoveAllNavMeshData();
        NavMesh::BuildNavMesh(whole.vertices, whole.indices, {});
        const std::size_t before = allocation_counter::count.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(NavMesh::BuildNavMesh(sunk.vertices, sunk.indices, {}));
        allocations += allocation_counter::count.load() - before;
    }
    state.counters["new/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_RebuildAfterAPlatformSank)->Unit(benchmark::kMillisecond);

// One frame (1/60 s) of the 13 agents wandering to random points of their platforms; an agent
// that arrives gets a new destination (outside the timing).
void BM_AgentUpdate13(benchmark::State& state) {
    FreshEngine();
    const Geometry arena = ArenaGeometry();
    NavMesh::BuildNavMesh(arena.vertices, arena.indices, {});
    std::vector<NavMeshAgent*> agents = SpawnCharacters();
    const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
    auto wander = [&] {
        for (NavMeshAgent* agent : agents) {
            if (agent->pathPending() || agent->remainingDistance() >= 0.1f) continue;
            const int v = mesh.indices[Random::Range(0, static_cast<int>(mesh.indices.size()))];
            agent->SetDestination(mesh.vertices[v]);
        }
    };
    for (int i = 0; i < 120; ++i) {
        wander();
        Engine::Tick(1.f / 60.f);
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wander();
        const std::size_t before = allocation_counter::count.load();
        state.ResumeTiming();
        Engine::Tick(1.f / 60.f);
        allocations += allocation_counter::count.load() - before;
    }
    state.counters["new/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_AgentUpdate13)->Unit(benchmark::kMicrosecond);

// A path across the bridge arena, around the wall; and one to another island of the ring arena.
void BM_PathQuery(benchmark::State& state) {
    FreshEngine();
    const bool acrossIslands = state.range(0) == 1;
    Geometry g;
    navigationtest::AppendPlatforms(
        acrossIslands ? navigationtest::RingArena() : navigationtest::BridgeArena(), g.vertices, g.indices);
    NavMesh::BuildNavMesh(g.vertices, g.indices, {});
    const Vector3 from = acrossIslands ? Vector3(0.f, 0.f, 5.f) : Vector3(-6.5f, 0.f, -2.3f);
    const Vector3 to = acrossIslands ? Vector3(0.f, 0.f, -5.f) : Vector3(6.5f, 0.f, 2.3f);
    NavMeshPath path;
    path.corners.reserve(64);
    const std::size_t before = allocation_counter::count.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    ReportAllocations(state, before);
    state.SetLabel(acrossIslands ? "to another island (partial)" : "around a wall (complete)");
    Engine::Reset();
}
BENCHMARK(BM_PathQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
