/*
 * Turns the command line into one run of the game and its exit code. Options are parsed into
 * RunOptions and a few local strings, then the content folder is found and the data directory is
 * set, because the later steps depend on them. The two print-and-exit modes leave before the
 * outside services start. After that the run goes one of three ways: a headless replay, a window,
 * for which the parsed values are copied into WindowedOptions, or a headless run. Each of the
 * three holds its exit code while the services are stopped.
 */
#include "app/ContentLocation.h"
#include "app/HeadlessRunner.h"
#include "app/OptionChecks.h"
#include "app/OutsideServices.h"
#include "app/ReplayPlayer.h"
#include "app/RunOptions.h"
#include "app/ScreenPreview.h"
#include "app/Version.h"
#include "app/WindowedRunner.h"

#include "engine/content/ContentCheck.h"
#include "engine/core/Application.h"
#include "engine/core/HeapSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Shutdown.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PreferenceDump.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    engine::KeepHeapLean();
    // The preference store writes what it still holds here, before the log and the engine go.
    const engine::ShutdownGuard shutdown;
    // CLI11 keeps references to these variables and writes through them while parsing, so they
    // must stay alive until CLI11_PARSE is done. An option that is not given leaves the initial
    // value in place.
    floatfall::RunOptions options;
    std::string dataDir;
    std::string contentDir;
    CLI::App cli{"Floatfall: the last one standing on the floating platforms wins."};
    // The pointer is kept because later options name this flag in needs or excludes.
    auto* headless = cli.add_flag("--headless", options.headless, "Run without a window or sound");
    cli.failure_message(floatfall::OneLineFailure);
    cli.set_version_flag("--version", std::string("floatfall ") + floatfall::Version(),
                         "Print the version and exit");
    auto* frames = cli.add_option("--frames", options.frames, "Frames to run, then exit (0: until quit)")
                       ->check(floatfall::FrameCount());
    cli.add_option("--seed", options.seed, "Seed of the game's random generator");
    cli.add_option("--data-dir", dataDir, "Where the preference database and analytics files live")
        ->check(floatfall::DataDirectoryPath());
    cli.add_option("--content-dir", contentDir,
                   "The content folder to use instead of the installed one or the checkout's");
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "Render --frames frames in a window, write the last to this PNG");
    auto* demo = cli.add_flag("--demo", options.demo, "Start in the demo scene");
    auto* match =
        cli.add_flag("--match", options.match, "Start in the match scene instead of the home screen");
    // An exclusion works in both directions and looks at whether an option was given, not at its
    // value, so `--autoplay --frames 0` is refused as well.
    auto* autoplay = cli.add_flag("--autoplay", options.autoplay,
                                  "The autopilot plays whole matches, one line per match (in a window "
                                  "without --headless)")
                         ->excludes(frames)
                         ->excludes(demo)
                         ->excludes(match);
    cli.add_option("--matches", options.matches, "Matches the autopilot plays (with --autoplay)")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    cli.add_option("--start-level", options.startLevel,
                   "With --autoplay: play the first round at this level (the store is set to it first)")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    // The rule here is --autoplay, or --replay together with --headless, which one needs() cannot
    // express; it is checked after parsing.
    cli.add_option("--report-json", options.reportJson,
                   "With --autoplay or --replay: write one JSON object per match (deaths, shields, economy) "
                   "to this file");
    // Matches played in a window get their folder from the data directory further down, so this
    // option is tied to --headless.
    cli.add_option("--record", options.record, "Headless: write a replay of every match to this folder")
        ->needs(headless);
    std::string replay;
    cli.add_option("--replay", replay,
                   "Play a recorded match again: in a window as it looked, or with --headless print its "
                   "match line (exit 2 when it no longer fits this build or content)")
        ->excludes(autoplay)
        ->excludes(demo)
        ->excludes(match)
        ->excludes(frames);
    // Both ends of the range are accepted; 0 and negative speeds are refused during parsing.
    cli.add_option("--speed", options.speed,
                   "Windowed --replay or --autoplay: play this many times as fast as real time")
        ->check(CLI::Range(0.05f, 64.f));
    std::string preview;
    // The accepted names come from PreviewNames(), while the list in the help text is written by
    // hand, so a new preview has to be added in both places.
    cli.add_option("--preview", preview,
                   "Windowed: the demo scene with one of rewarded, interstitial, banner, YesNoPopup, "
                   "NotificationPopup, GDPRPopup, SettingUI, PrivacyStatement, RevivePopup, ShopUI shown "
                   "over it, or a match played out to Match, WinUI, LoseUI, RateMePopup, RewardPopup, "
                   "RewardClaim or RewardUnlock")
        ->check(CLI::IsMember(floatfall::PreviewNames()));
    // Kept as text so that empty can mean "not given"; WindowedOptions then keeps its own 540 by
    // 960.
    std::string windowSize;
    cli.add_option("--window", windowSize, "Windowed: the window's size in screen points, e.g. 720x1280")
        ->check(floatfall::WindowSize())
        ->excludes(headless);
    // Left empty, this gives WindowedOptions::renderScale no value, which hands the choice to the
    // settings file.
    std::string renderScale;
    cli.add_option("--render-scale", renderScale,
                   "Windowed: the 3D scene's resolution against the window's, auto (from the frame time, "
                   "the default) or 0.6 to 1.0; the settings file's renderScale otherwise")
        ->check(floatfall::RenderScaleText())
        ->excludes(headless);
    bool dumpPrefs = false;
    cli.add_flag("--dump-prefs", dumpPrefs, "Print the preference store as one JSON object and exit");
    bool checkContent = false;
    cli.add_flag("--check-content", checkContent,
                 "Load every resource and scene file, print each problem and exit (1 on an error)");
    // The macro returns from main on a parse error, and also after --help or --version, so nothing
    // below runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    const floatfall::ContentSearch content = floatfall::FindContent(
        contentDir, floatfall::RunningExecutable(), {FLOATFALL_BUILD_DIR, FLOATFALL_CONTENT_DIR});
    // Even --dump-prefs ends here with 2 when no content folder is found.
    if (content.found.empty()) {
        std::cerr << floatfall::ContentNotFound(content) << '\n';
        return 2;
    }
    engine::Application::SetContentDirectory(content.found.string());
    // Runs before the data directory is resolved; the checker's return value becomes the exit
    // code.
    if (checkContent) return engine::RunContentCheck(content.found.string(), std::cout);
    // Must come before the dump and the replay folder below, which both read persistentDataPath().
    engine::Application::SetPersistentDataPath(engine::DataDirectory::Resolve(dataDir));
    if (dumpPrefs) {
        // The JSON goes to stdout and a failure to stderr with exit code 1, so the output can be
        // piped.
        const auto dump = engine::PreferenceDump::Dump(engine::Application::persistentDataPath());
        if (!dump.ok) {
            std::cerr << "--dump-prefs: " << dump.text << '\n';
            return 1;
        }
        std::cout << dump.text << '\n';
        return 0;
    }
    // For example, `--replay x --report-json y` without --headless has a report file, no autoplay,
    // a replay and a window, so it is refused; adding --headless makes the last bracket false and
    // lets it through.
    if (!options.reportJson.empty() && !options.autoplay && (replay.empty() || !options.headless)) {
        std::cerr << "--report-json needs --autoplay, or --replay with --headless\n";
        return 2;
    }
    // Nobody closes a video for the autopilot or in a replay: they end by themselves there.
    const bool playerInWindow = !options.headless && !options.autoplay && replay.empty();
    if (!floatfall::StartOutsideServices(playerInWindow, options.seed)) return 2;
    // Handled apart from the headless run at the end, because RunHeadless is not given the replay
    // path.
    if (options.headless && !replay.empty()) {
        const int code = floatfall::RunReplayHeadless(replay, options.reportJson);
        floatfall::StopOutsideServices();
        return code;
    }
    if (!options.headless) {
        floatfall::WindowedOptions windowed;
        windowed.frames = options.frames;
        windowed.seed = options.seed;
        windowed.screenshot = screenshot;
        windowed.demo = options.demo;
        windowed.match = options.match;
        windowed.preview = preview;
        // Both this text and the window size passed their checks during parsing, so no error is
        // handled here.
        if (!renderScale.empty()) windowed.renderScale = engine::RenderScaleSetting::Parse(renderScale);
        if (!windowSize.empty()) floatfall::ParseWindowSize(windowSize, windowed.width, windowed.height);
        windowed.replay = replay;
        windowed.speed = options.speed;
        // Every match played in the window is kept to be watched again; pictures and previews are not
        // matches anyone played.
        if (screenshot.empty() && preview.empty() && !options.demo)
            windowed.replays =
                (std::filesystem::path(engine::Application::persistentDataPath()) / "replays").string();
        // Must follow the choice of windowed.replays, since the autopilot's copy of the options
        // takes over that folder and its limit of 20. With --screenshot or --preview the autopilot
        // gets the empty folder too.
        if (options.autoplay) {
            windowed.autoplay = options;
            windowed.autoplay.windowed = true;
            windowed.autoplay.record = windowed.replays;
            windowed.autoplay.recordKeep = windowed.keepReplays;
        }
        const int code = floatfall::RunWindowed(windowed);
        floatfall::StopOutsideServices();
        return code;
    }
    if (!screenshot.empty()) {
        engine::Log::Error("--screenshot needs a window; drop --headless");
        return 2;
    }
    // What remains is a run with neither a window nor a replay.
    const int code = floatfall::RunHeadless(options);
    floatfall::StopOutsideServices();
    return code;
}
