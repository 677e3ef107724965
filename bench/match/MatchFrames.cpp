// Frame cost of a real match headless, per arena: the match scene at the level counter that picks
// the arena, the bots wandering, jumping and dying, the hazards running, 60 frames per second of
// game time. Prints the median and 99th percentile of the wall time of a frame while the match is
// played (from its start until one character is left), and the time of a navigation-mesh rebuild
// after one of the arena's sinking platforms has gone.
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
    double medianMs = 0.0, p99Ms = 0.0, rebuildMs = 0.0;
};

Result RunArena(int levelCounter, int frames, unsigned seed) {
    engine::Engine::Reset();
    engine::Preferences::OpenInMemory();
    engine::Random::InitState(seed);
    tarvix::common::Settings::SetCurrentLevel(levelCounter);
    engine::RegisterSceneFile(1, "Match");
    engine::SceneManager::LoadSceneImmediate(1);
    floatfall::Game* game = engine::FindObjectOfType<floatfall::Game>(true);
    auto* root = tarvix::common::GameManager::Instance();
    if (!game || !root) {
        std::fprintf(stderr, "the match scene did not load: see the log above\n");
        std::exit(1);
    }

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

    // The rebuild the sinking platforms ask for, on this arena's deck with one platform gone.
    if (auto* sinking = engine::FindObjectOfType<floatfall::PlatformController>(true)) {
        engine::NavMeshSurface* builder = sinking->navMeshBuilder.get();
        engine::GameObject* platform = sinking->platforms.empty() ? nullptr : sinking->platforms[0].get();
        if (builder && platform) {
            std::vector<double> rebuilds;
            for (int i = 0; i < 20; ++i) {
                platform->SetActive(i % 2 == 1);
                const auto start = Clock::now();
                builder->BuildNavMesh();
                rebuilds.push_back(Milliseconds(Clock::now() - start));
            }
            result.rebuildMs = Percentile(rebuilds, 0.5);
        }
    }
    engine::Engine::Reset();
    engine::Preferences::Close();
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
        if (r.rebuildMs > 0.0) std::printf(", mesh rebuild after a sunk platform %.2f ms", r.rebuildMs);
        std::printf("\n");
    }
    return 0;
}
