/*
 * Plays the requested matches in order through one session and writes each result as soon as its
 * match ends. The readable line goes to the output stream and, if a report path is set, a JSON
 * line goes to that file. The summary comes last, even when the run stopped early.
 */
#include "app/MatchRunner.h"

#include "app/AutoplaySession.h"
#include "app/MatchReport.h"
#include "app/ReplayRecorder.h"
#include "app/RunProgress.h"

#include "engine/core/Log.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <vector>

namespace floatfall {

int RunMatches(const RunOptions& options, std::ostream& out) {
    const auto runStart = std::chrono::steady_clock::now();
    std::ofstream json;
    // Opened before the session exists, so a path that cannot be written ends the run before a
    // match is played.
    if (!options.reportJson.empty()) {
        json.open(options.reportJson, std::ios::trunc);
        if (!json) {
            engine::Log::Error("autoplay: cannot write the report {}", options.reportJson);
            return 1;
        }
    }
    std::vector<MatchReport> reports;
    int exitCode = 0;
    int errors = 0;
    {
        AutoplaySession session(options);
        RunProgress progress;
        session.onProgress = [&](int number, double gameSeconds) {
            progress.Show(number, options.matches, gameSeconds);
        };
        // Declared after the session and so destroyed before it; both are gone when the wall time
        // is taken.
        std::unique_ptr<ReplayRecorder> recorder;
        if (!options.record.empty())
            recorder = std::make_unique<ReplayRecorder>(
                RecorderSettings{options.record, options.recordKeep, options.windowed, options.seed});
        if (!session.Begin()) exitCode = 1;
        for (int number = 1; exitCode == 0 && number <= options.matches; ++number) {
            if (recorder) recorder->SetMatchNumber(number);
            MatchReport report;
            if (!session.PlayMatch(number, report)) {
                // A closed window ends a watched run; anything else that stops a round is a fault.
                if (!session.quit()) exitCode = 1;
                // The report of the unfinished match is dropped and does not count in the summary.
                break;
            }
            reports.push_back(report);
            progress.Clear();
            out << FormatMatchLine(report) << '\n' << std::flush;
            if (json.is_open()) json << FormatMatchJson(report) << '\n' << std::flush;
            // Nothing is loaded after the last match: a run of 3 loads after matches 1 and 2.
            if (number < options.matches) session.LoadNextMatch();
            if (session.quit()) break;
        }
        progress.Clear();
        errors = session.errors();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    out << FormatSummary(reports, wall) << '\n' << std::flush;
    // Checked after the summary, so a run with logged errors still prints its totals but returns
    // 1.
    if (errors > 0) {
        engine::Log::Error("autoplay: {} error(s) logged during the run", errors);
        exitCode = 1;
    }
    return exitCode;
}

} // namespace floatfall
