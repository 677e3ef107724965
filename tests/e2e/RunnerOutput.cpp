/*
 * Turns what a game run leaves behind (console text, JSON-lines files, the preference dump) into
 * values a test can compare. Console lines must match a whole-line pattern, so a line in a changed
 * format goes missing from the result instead of raising an error. JSON has no such tolerance: a
 * malformed or blank line makes the parser throw, while a file that cannot be opened reads as
 * having no lines.
 */
#include "tests/e2e/RunnerOutput.h"

#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace e2e {

std::vector<MatchLine> MatchLines(const std::string& output) {
    // Group 1 wraps everything before the wall time, so the single fields start at group 2; a new
    // group must keep this numbering in step with the reads below.
    static const std::regex line(
        R"(^(match (\d+): level (\d+), arena (\w+), characters (\d+), position (\d+), )"
        R"(result (win|lose), coins (\d+)(?: spent (\d+))?, game (\d+\.\d) s), wall \d+ ms$)");
    std::vector<MatchLine> out;
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        MatchLine l;
        l.withoutWall = m[1];
        l.number = std::stoi(m[2]);
        l.level = std::stoi(m[3]);
        l.arena = m[4];
        l.characters = std::stoi(m[5]);
        l.position = std::stoi(m[6]);
        l.result = m[7];
        l.coins = std::stoi(m[8]);
        // The spent part is optional, and an unmatched group would give std::stoi an empty string,
        // on which it throws.
        l.spent = m[9].matched ? std::stoi(m[9]) : 0;
        l.gameSeconds = std::stod(m[10]);
        out.push_back(l);
    }
    return out;
}

int SummaryLines(const std::string& output) {
    static const std::regex summary(R"(^summary: matches \d+, wins \d+, mean position \d+\.\d\d, coins \d+, )"
                                    R"(game \d+\.\d s, wall \d+\.\d\d s, \d+\.\dx real time$)");
    int n = 0;
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);)
        n += std::regex_match(text, summary) ? 1 : 0;
    return n;
}

std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> objects;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        objects.push_back(nlohmann::json::parse(line));
    return objects;
}

std::vector<AnalyticsEvent> AnalyticsEvents(const std::filesystem::path& dataDir) {
    std::vector<AnalyticsEvent> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string text; std::getline(in, text);) {
        nlohmann::json e = nlohmann::json::parse(text);
        out.push_back({e.at("event").get<std::string>(), e.at("params")});
    }
    return out;
}

std::vector<nlohmann::json> Events(const std::filesystem::path& dataDir, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (AnalyticsEvent& e : AnalyticsEvents(dataDir))
        if (e.name == name) out.push_back(std::move(e.params));
    return out;
}

nlohmann::json DumpPrefs(const std::filesystem::path& dataDir) {
    const testsupport::GameRun dump = testsupport::RunGame("--dump-prefs", dataDir);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // result.
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    // Text printed before the first brace is skipped; with no brace at all the result is an empty
    // object.
    const std::size_t start = dump.output.find('{');
    return start == std::string::npos ? nlohmann::json::object()
                                      : nlohmann::json::parse(dump.output.substr(start));
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    ::setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    ::unsetenv(name_.c_str());
}

// Places 1 to 8 pay 100 down to 30, so third pays 110 - 30 = 80; every other number, 0 included,
// pays 1.
int Bonus(int position) {
    return position >= 1 && position <= 8 ? 110 - 10 * position : 1;
}

} // namespace e2e
