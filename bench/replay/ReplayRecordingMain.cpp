// What recording every match costs: the autopilot plays whole rounds headless (home screen, match,
// result screens) while the recorder writes a replay of each match, and the recorder's own work per
// frame is timed (taking the frame's inputs, the characters' position check, encoding). Also the
// replays' size per minute of match and, with --game, the share of them that a separate game
// process plays back exactly (every frame's positions and the match line as recorded).
#include "app/AutoplaySession.h"
#include "app/ReplayRecorder.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    floatfall::RunOptions options;
    options.seed = 11;
    options.matches = 20;
    std::string game;
    CLI::App cli{"Cost and size of match recordings, and how many play back exactly"};
    cli.add_option("--matches", options.matches, "Matches to play and record")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "Seed of the game and the autopilot");
    cli.add_option("--game", game, "The game binary of this build: replays every recording with it")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);

    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("floatfall-bench-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Application::SetPersistentDataPath((work / "data").string());
    engine::Log::SetConsoleLevel(spdlog::level::warn);

    floatfall::ReplayRecorder::Figures figures;
    std::vector<std::string> replays;
    int failures = 0;
    {
        floatfall::AutoplaySession session(options);
        floatfall::ReplayRecorder recorder({(work / "replays").string(), 0, false, options.seed});
        if (!session.Begin()) return 1;
        for (int number = 1; number <= options.matches; ++number) {
            recorder.SetMatchNumber(number);
            floatfall::MatchReport report;
            if (!session.PlayMatch(number, report)) return 1;
            if (number < options.matches) session.LoadNextMatch();
        }
        failures = session.errors();
        figures = recorder.figures();
        replays = recorder.written();
    }
    const double minutes = figures.gameSeconds / 60.0;
    std::printf("replay recording: %lld frames of %zu matches, %.2f us of recording a frame\n",
                figures.frames, replays.size(),
                figures.frames > 0 ? figures.wallSeconds * 1e6 / static_cast<double>(figures.frames) : 0.0);
    std::printf("replay size: %.1f KiB for %.1f min of match scene, %.1f KiB a minute\n",
                static_cast<double>(figures.bytes) / 1024.0, minutes,
                minutes > 0 ? static_cast<double>(figures.bytes) / 1024.0 / minutes : 0.0);
    if (!game.empty()) {
        int exact = 0;
        for (const std::string& replay : replays) {
            const std::string command = "'" + game + "' --headless --replay '" + replay + "' --data-dir '" +
                                        (work / "replayed").string() + "' > /dev/null 2>&1";
            const int status = std::system(command.c_str());
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                ++exact;
            else
                std::printf("replay differs: %s\n", replay.c_str());
        }
        std::printf("replays played back exactly: %d of %zu\n", exact, replays.size());
    }
    std::filesystem::remove_all(work);
    if (failures > 0) std::printf("replay bench errors: %d logged\n", failures);
    return failures > 0 ? 1 : 0;
}
