// Frame cost of a real match headless, per arena: the match scene at the level counter that picks
// the arena, the bots wandering, jumping and dying, the hazards running, 60 frames per second of
// game time. Prints the median and 99th percentile of the wall time of a frame while the match is
// played (from its start until one character is left), and the time of the navigation-mesh rebuilds
// the arena's sinking platforms ask for: on a freshly loaded arena each platform in its sinking
// order loses its collider and goes, and the mesh is rebuilt, as the match does it.
//   bench_match_frames [--frames N] [--seed S]
#include "match/game/Game.h"
#include "match/hazards/PlatformController.h"

#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t rank =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

struct Result {
    int played = 0; // frames of the match being played
    double medianMs = 0.0, p99Ms = 0.0;
    double rebuildMedianMs = 0.0, rebuildMaxMs = 0.0;
    int rebuilds = 0;
};

void LoadMatch(int levelCounter, unsigned seed) {
    engine::Engine::Reset();
    engine::Preferences::OpenInMemory();
    engine::Random::InitState(seed);
    tarvix::common::Settings::SetCurrentLevel(levelCounter);
    engine::RegisterSceneFile(1, "Match");
    engine::SceneManager::LoadSceneImmediate(1);
    if (!engine::FindObjectOfType<floatfall::Game>(true) || !tarvix::common::GameManager::Instance()) {
        std::fprintf(stderr, "the match scene did not load: see the log above\n");
        std::exit(1);
    }
}

void CloseMatch() {
    engine::Engine::Reset();
    engine::Preferences::Close();
}

/// The rebuild after each sinking platform of a fresh arena, in sinking order, over `rounds` loads.
std::vector<double> SinkRebuilds(int levelCounter, unsigned seed, int rounds) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        LoadMatch(levelCounter, seed);
        engine::Engine::Tick(1.f / 60.f); // the arena builds its mesh on start
        auto* sinking = engine::FindObjectOfType<floatfall::PlatformController>(true);
        engine::NavMeshSurface* builder = sinking ? sinking->navMeshBuilder.get() : nullptr;
        if (builder)
            for (const auto& ref : sinking->platforms) {
                engine::GameObject* platform = ref.get();
                if (!platform) continue;
                if (auto* collider = platform->GetComponentInChildren<engine::Collider>())
                    collider->SetEnabled(false);
                platform->SetActive(false);
                const auto start = Clock::now();
                builder->BuildNavMesh();
                times.push_back(Milliseconds(Clock::now() - start));
            }
        CloseMatch();
    }
    return times;
}

Result RunArena(int levelCounter, int frames, unsigned seed) {
    LoadMatch(levelCounter, seed);
    floatfall::Game* game = engine::FindObjectOfType<floatfall::Game>(true);
    auto* root = tarvix::common::GameManager::Instance();

    Result result;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const bool playing = !root->IsState(tarvix::common::GameState::None) && game->Alive() > 1;
        const auto start = Clock::now();
        engine::Engine::Tick(1.f / 60.f);
        if (playing) times.push_back(Milliseconds(Clock::now() - start));
    }
    result.played = static_cast<int>(times.size());
    result.medianMs = Percentile(times, 0.5);
    result.p99Ms = Percentile(times, 0.99);

    CloseMatch();

    const std::vector<double> rebuilds = SinkRebuilds(levelCounter, seed, 5);
    result.rebuilds = static_cast<int>(rebuilds.size());
    result.rebuildMedianMs = Percentile(rebuilds, 0.5);
    result.rebuildMaxMs = Percentile(rebuilds, 1.0);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 3600;
    unsigned seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    engine::Application::SetHeadless(true);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    struct Arena {
        const char* name;
        int levelCounter;
    };
    // Counters past the first five levels, so every spawn point gets a bot.
    for (const Arena arena : {Arena{"Circle", 5}, Arena{"Train", 10}, Arena{"Square", 20}}) {
        const Result r = RunArena(arena.levelCounter, frames, seed);
        std::printf("match %-6s: %d frames played, frame median %.3f ms, p99 %.3f ms", arena.name, r.played,
                    r.medianMs, r.p99Ms);
        if (r.rebuilds > 0)
            std::printf(", mesh rebuild after a sunk platform median %.3f ms (max %.3f, %d rebuilds)",
                        r.rebuildMedianMs, r.rebuildMaxMs, r.rebuilds);
        std::printf("\n");
    }
    return 0;
}
