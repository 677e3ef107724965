#include "app/MatchRunner.h"

#include "app/AutoplaySession.h"
#include "app/MatchReport.h"
#include "app/RunProgress.h"

#include "engine/core/Log.h"

#include <chrono>
#include <ostream>
#include <vector>

namespace floatfall {

int RunMatches(const RunOptions& options, std::ostream& out) {
    const auto runStart = std::chrono::steady_clock::now();
    std::vector<MatchReport> reports;
    int exitCode = 0;
    int errors = 0;
    {
        AutoplaySession session(options);
        RunProgress progress;
        session.onProgress = [&](int number, double gameSeconds) {
            progress.Show(number, options.matches, gameSeconds);
        };
        if (!session.Begin()) exitCode = 1;
        for (int number = 1; exitCode == 0 && number <= options.matches; ++number) {
            MatchReport report;
            if (!session.PlayMatch(number, report)) {
                exitCode = 1;
                break;
            }
            reports.push_back(report);
            progress.Clear();
            out << FormatMatchLine(report) << '\n' << std::flush;
            if (number < options.matches) session.LoadNextMatch();
        }
        progress.Clear();
        errors = session.errors();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    out << FormatSummary(reports, wall) << '\n' << std::flush;
    if (errors > 0) {
        engine::Log::Error("autoplay: {} error(s) logged during the run", errors);
        exitCode = 1;
    }
    return exitCode;
}

} // namespace floatfall
