// Frame cost of a running match headless: the autopilot plays whole matches on a level with one
// bot per spawn point (13 characters on the circle arena), and every frame of play is timed, which
// is the game's logic, physics and navigation (a headless frame draws nothing). Also reports the
// wall time per match as a multiple of its game time, the figure to set beside the arena workload.
#include "app/AutoplaySession.h"
#include "bench/ArenaWorkload/FrameStatistics.h"

#include "framework/settings/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

/// The first level with one bot per spawn point (the first five have three).
constexpr int FullArenaLevel = 5;

} // namespace

int main(int argc, char** argv) {
    floatfall::RunOptions options;
    options.seed = 7;
    options.matches = 5;
    CLI::App cli{"Frame cost of autoplayed matches on a full arena"};
    cli.add_option("--matches", options.matches, "Matches to play")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "Seed of the game and the autopilot");
    CLI11_PARSE(cli, argc, argv);

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("floatfall-bench-match-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Log::SetConsoleLevel(spdlog::level::warn);

    std::vector<double> frames;
    std::vector<int> characters;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int failures = 0;
    {
        floatfall::AutoplaySession session(options);
        session.onFrame = [&](double seconds, bool playing) {
            if (playing) frames.push_back(seconds);
        };
        tarvix::common::Settings::SetCurrentLevel(FullArenaLevel);
        if (!session.Begin()) return 1;
        for (int number = 1; number <= options.matches; ++number) {
            floatfall::MatchReport report;
            if (!session.PlayMatch(number, report)) return 1;
            characters.push_back(report.characters);
            gameSeconds += report.gameSeconds;
            wallSeconds += report.wallMilliseconds / 1000.0;
            if (number < options.matches) {
                tarvix::common::Settings::SetCurrentLevel(FullArenaLevel);
                session.LoadNextMatch();
            }
        }
        failures = session.errors();
    }
    std::filesystem::remove_all(data);

    std::vector<double> micros;
    micros.reserve(frames.size());
    for (double s : frames)
        micros.push_back(s * 1e6);
    const arena::FrameStatistics stats = arena::Summarise(frames);
    std::printf("match frames: %d matches, %d characters, %zu frames of play: median %.1f us, p99 %.1f us, "
                "mean %.1f us\n",
                options.matches, characters.empty() ? 0 : characters.front(), frames.size(),
                arena::Median(micros), stats.p99Ms * 1000.0, stats.meanMs * 1000.0);
    std::printf("match wall: %.3f s for %.1f s of game (%.4f s of wall per s of game, %.0fx real time)\n",
                wallSeconds, gameSeconds, gameSeconds > 0 ? wallSeconds / gameSeconds : 0.0,
                wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
    if (failures > 0) std::printf("match errors: %d logged\n", failures);
    return failures > 0 ? 1 : 0;
}
