#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

/// One match line of the headless runner, read back.
struct MatchLine {
    int number = 0, level = 0, characters = 0, position = 0, coins = 0, spent = 0;
    std::string arena, result;
    double gameSeconds = 0.0;
    std::string withoutWall; // the line up to its wall time, which differs from run to run
};

/// The match lines of a run's output, in order; lines of any other form are skipped.
std::vector<MatchLine> MatchLines(const std::string& output);

/// How many lines of `output` are a well-formed summary line.
int SummaryLines(const std::string& output);

/// Every line of a JSON-lines file (one object a line, as --report-json writes), parsed.
std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file);

/// One analytics event of the game's analytics file.
struct AnalyticsEvent {
    std::string name;
    nlohmann::json params;
};

/// Every event of `dataDir`/analytics.jsonl, in the order sent.
std::vector<AnalyticsEvent> AnalyticsEvents(const std::filesystem::path& dataDir);

/// The parameters of each event named `name`, in order.
std::vector<nlohmann::json> Events(const std::filesystem::path& dataDir, const std::string& name);

/// The preference store of `dataDir`, as --dump-prefs prints it.
nlohmann::json DumpPrefs(const std::filesystem::path& dataDir);

/// Sets an environment variable for the runs of the game made while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
};

/// The coins a finishing position pays.
int Bonus(int position);

} // namespace e2e
