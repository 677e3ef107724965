// The arena workload benchmark: each variant runs several times, each run in a fresh process of
// this program (so every run starts cold and its peak resident memory is its own), and one line
// per variant reports the medians, followed by what happened in the scene.
#include "bench/ArenaWorkload/ArenaWorkload.h"
#include "bench/ArenaWorkload/FrameStatistics.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; RunInChild passes it on so that the child inherits
// the environment.
extern char** environ;

namespace {

using arena::ArenaCounters;
using arena::ArenaVariant;

// Marks the record's line, so that ParseRecord can pass over anything else printed on standard
// output.
constexpr const char* RecordTag = "arena-run";

/// One run as a child process reports it on its standard output.
struct RunRecord {
    // The sum of the frame times, so scene setup and the mesh build at the start are not in it.
    double wallSeconds = 0.0;
    double meanMs = 0.0;
    double p99Ms = 0.0;
    double meshBuildMs = 0.0;
    double reducedMeshBuildMs = 0.0;
    double maxRssMb = 0.0;
    ArenaCounters counters;
};

/// The counters by the names the record uses.
std::vector<std::pair<const char*, long long ArenaCounters::*>> CounterFields() {
    // FormatRecord and ParseRecord both walk this list, so a counter added here is written and
    // read back without further changes. A name must contain no space or '=', since the record is
    // split at those.
    return {{"steps", &ArenaCounters::steps},
            {"respawns", &ArenaCounters::respawns},
            {"rays", &ArenaCounters::rays},
            {"rayHits", &ArenaCounters::rayHits},
            {"triggerEntries", &ArenaCounters::triggerEntries},
            {"characterContacts", &ArenaCounters::characterContacts},
            {"pathQueries", &ArenaCounters::pathQueries},
            {"emptyPaths", &ArenaCounters::emptyPaths},
            {"cornersReached", &ArenaCounters::cornersReached},
            {"targetsReached", &ArenaCounters::targetsReached},
            {"replans", &ArenaCounters::replans}};
}

std::string FormatRecord(const RunRecord& r) {
    std::ostringstream out;
    // Nine significant digits apply to the timings and the memory figure; the counters are
    // integers and print in full.
    out.precision(9);
    out << RecordTag << " wall=" << r.wallSeconds << " mean=" << r.meanMs << " p99=" << r.p99Ms
        << " build=" << r.meshBuildMs << " reduced=" << r.reducedMeshBuildMs << " rss=" << r.maxRssMb;
    for (const auto& [name, field] : CounterFields())
        out << ' ' << name << '=' << r.counters.*field;
    return out.str();
}

// Takes the first line that starts with the tag and collects its key=value words in a map, so
// their order does not matter and unknown keys are ignored. Output without such a line gives
// nullopt.
std::optional<RunRecord> ParseRecord(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != RecordTag) continue;
        std::map<std::string, std::string> values;
        while (words >> word)
            if (const auto eq = word.find('='); eq != std::string::npos)
                values[word.substr(0, eq)] = word.substr(eq + 1);
        RunRecord r;
        // A missing key makes at() throw and a value that is no number makes stod or stoll throw;
        // either way the whole record is rejected instead of being returned half filled.
        try {
            r.wallSeconds = std::stod(values.at("wall"));
            r.meanMs = std::stod(values.at("mean"));
            r.p99Ms = std::stod(values.at("p99"));
            r.meshBuildMs = std::stod(values.at("build"));
            r.reducedMeshBuildMs = std::stod(values.at("reduced"));
            r.maxRssMb = std::stod(values.at("rss"));
            for (const auto& [name, field] : CounterFields())
                r.counters.*field = std::stoll(values.at(name));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return r;
    }
    return std::nullopt;
}

double MaxRssMb() {
    // This is the peak over the life of the process and does not fall when memory is freed, so it
    // can be read after the engine has been reset. When --single runs several variants in one
    // process, a later record includes the peaks of the earlier ones.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux reports kilobytes
}

/// Runs the workload once in this process.
RunRecord RunHere(ArenaVariant variant, int frames) {
    engine::Engine::Reset();
    engine::Application::SetHeadless(true);
    engine::Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
    engine::Log::SetConsoleLevel(spdlog::level::warn);
    arena::ArenaSettings settings;
    settings.variant = variant;
    settings.frames = frames;
    RunRecord record;
    {
        // The inner scope ends the workload before the engine is reset below, because its
        // destructor still destroys scene objects through the engine. The results are copied into
        // the record before that.
        arena::ArenaWorkload workload(settings);
        const arena::ArenaRunResult result = workload.Run();
        const arena::FrameStatistics stats = arena::Summarise(result.frameSeconds);
        record.wallSeconds = stats.totalSeconds;
        record.meanMs = stats.meanMs;
        record.p99Ms = stats.p99Ms;
        record.meshBuildMs = result.meshBuildMs;
        record.reducedMeshBuildMs = result.reducedMeshBuildMs;
        record.counters = result.counters;
    }
    engine::Engine::Reset();
    record.maxRssMb = MaxRssMb();
    return record;
}

/// Runs the workload once in a fresh process of this program.
std::optional<RunRecord> RunInChild(ArenaVariant variant, int frames) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe; the child's standard error stays that of the
    // parent, so its messages remain visible.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // posix_spawn takes pointers to non-const char, so the arguments live in named strings that
    // must last until the call returns.
    std::string self = "/proc/self/exe";
    // Makes the child run the workload itself; without this flag it would start children of its
    // own.
    std::string single = "--single";
    std::string variantFlag = "--variant";
    std::string variantName(arena::VariantName(variant));
    std::string framesFlag = "--frames";
    std::string framesValue = std::to_string(frames);
    char* argv[] = {
        self.data(),        single.data(), variantFlag.data(), variantName.data(), framesFlag.data(),
        framesValue.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end before reading, or read would never report the end
    // of the output after the child exits.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        // The pipe is drained before waitpid: a child that filled it would block on writing and
        // never exit while the parent waited.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed by a signal or returned non-zero counts as failed, even if it had
    // already printed a record.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return ParseRecord(output);
}

void PrintVariant(ArenaVariant variant, int frames, const std::vector<RunRecord>& runs) {
    // Each figure gets its own median, so the numbers on one line may come from different runs.
    auto median = [&](double RunRecord::*field) {
        std::vector<double> values;
        for (const RunRecord& r : runs)
            values.push_back(r.*field);
        return arena::Median(values);
    };
    const std::string name(arena::VariantName(variant));
    std::printf(
        "arena %s: median wall %.4f s for %d frames, frame mean %.4f ms, p99 %.4f ms, mesh build %.2f ms "
        "(reduced %.2f ms), max RSS %.1f MB\n",
        name.c_str(), median(&RunRecord::wallSeconds), frames, median(&RunRecord::meanMs),
        median(&RunRecord::p99Ms), median(&RunRecord::meshBuildMs), median(&RunRecord::reducedMeshBuildMs),
        median(&RunRecord::maxRssMb));
    // Needs at least one run, which the check on --runs ensures. The counters shown are those of
    // the first run, not medians, since the runs are expected to match.
    const ArenaCounters& c = runs.front().counters;
    std::printf(
        "  ran %lld physics steps: fallen and respawned %lld, rays hit a platform %.1f%% (%lld of %lld), "
        "hazard trigger entries %lld, character contacts %lld, path queries %lld (%lld empty), "
        "corners reached %lld, targets reached %lld, re-plans %lld\n",
        c.steps, c.respawns, 100.0 * c.RayHitShare(), c.rayHits, c.rays, c.triggerEntries,
        c.characterContacts, c.pathQueries, c.emptyPaths, c.cornersReached, c.targetsReached, c.replans);
    // Compares the counters only, as timings differ between runs anyway. One mismatch is enough
    // for the warning.
    for (const RunRecord& r : runs)
        if (!(r.counters == c)) {
            std::printf(
                "  warning: the runs did not all do the same work (the scene is not deterministic)\n");
            break;
        }
    // Shows this variant's lines before the next one starts its runs, even when the output goes to
    // a file or a pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"The arena workload: what a match costs the engine, as a fixed headless scene."};
    std::string variantName = "all";
    int runs = 5;
    int frames = arena::Layout::Frames;
    bool single = false;
    cli.add_option("--variant", variantName, "full, baseline, rebuild or all")
        ->check(CLI::IsMember({"all", "full", "baseline", "rebuild"}));
    cli.add_option("--runs", runs, "Runs per variant; the report gives their medians")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", frames, "Frames per run")->check(CLI::PositiveNumber);
    cli.add_flag("--single", single, "One run in this process, printed as a raw record (profiling)");
    // Returns from main here on a bad argument or a request for help.
    CLI11_PARSE(cli, argc, argv);

    std::vector<ArenaVariant> variants;
    // The dereference below relies on the IsMember check above: apart from "all", its names must
    // be ones that ParseVariant knows. A new variant therefore has to be added to the name table,
    // to that check and to this list.
    if (variantName == "all")
        variants = {ArenaVariant::Full, ArenaVariant::Baseline, ArenaVariant::Rebuild};
    else
        variants = {*arena::ParseVariant(variantName)};

    // This is the branch the children take; the line printed here is what RunInChild reads through
    // the pipe.
    if (single) {
        for (ArenaVariant variant : variants)
            std::printf("%s\n", FormatRecord(RunHere(variant, frames)).c_str());
        return 0;
    }
    for (ArenaVariant variant : variants) {
        std::vector<RunRecord> records;
        for (int i = 0; i < runs; ++i) {
            std::optional<RunRecord> record = RunInChild(variant, frames);
            // One failed run ends the whole program with status 1 and drops the records of its
            // variant; reports already printed for earlier variants stand.
            if (!record) {
                std::fprintf(stderr, "arena %s: run %d failed\n",
                             std::string(arena::VariantName(variant)).c_str(), i + 1);
                return 1;
            }
            records.push_back(*record);
        }
        PrintVariant(variant, frames, records);
    }
    return 0;
}
