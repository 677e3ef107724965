// Cost of one committed preference write: the SQLite store (WAL, synchronous=NORMAL) beside the
// naive store that rewrites one whole JSON file per write (write a temporary file, rename it over
// the old one, no fsync). Both on the same disk, over stores of `range(0)` keys. Then a purchase
// (balance, unlock, selection) as one transaction beside the same three keys as three commits.

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

/// A fresh directory for one benchmark run, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "floatfall-bench-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string KeyName(int i) {
    return "UNLOCKED_Character" + std::to_string(i);
}

void BM_SqliteStoreWrite(benchmark::State& state) {
    ScratchDirectory directory;
    engine::Preferences::Open(directory.path().string());
    for (int i = 0; i < state.range(0); ++i)
        engine::Preferences::SetInt(KeyName(i), 1);
    int coin = 0;
    for (auto _ : state)
        engine::Preferences::SetInt("COIN", ++coin);
    engine::Preferences::Close();
    state.SetItemsProcessed(state.iterations());
}

void BM_JsonFileRewriteWrite(benchmark::State& state) {
    ScratchDirectory directory;
    const fs::path file = directory.path() / "preferences.json";
    const fs::path temporary = directory.path() / "preferences.json.tmp";
    std::map<std::string, nlohmann::json> values;
    for (int i = 0; i < state.range(0); ++i)
        values[KeyName(i)] = 1;
    int coin = 0;
    for (auto _ : state) {
        values["COIN"] = ++coin;
        const std::string text = nlohmann::json(values).dump();
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
        }
        fs::rename(temporary, file);
    }
    state.SetItemsProcessed(state.iterations());
}

/// One purchase: the balance, the unlock and the selection, in one transaction or as three commits.
void Purchase(bool together, int coin, int character) {
    std::optional<engine::Preferences::Transaction> purchase;
    if (together) purchase.emplace();
    engine::Preferences::SetInt("COIN", coin);
    engine::Preferences::SetInt(KeyName(character), 1);
    engine::Preferences::SetString("USED_CHARCTER", "Character" + std::to_string(character));
    if (purchase) purchase->Commit();
}

void PurchaseBench(benchmark::State& state, bool together) {
    ScratchDirectory directory;
    engine::Preferences::Open(directory.path().string());
    for (int i = 0; i < state.range(0); ++i)
        engine::Preferences::SetInt(KeyName(i), 0);
    int n = 0;
    for (auto _ : state) {
        ++n;
        Purchase(together, n, n % static_cast<int>(state.range(0)));
    }
    engine::Preferences::Close();
    state.SetItemsProcessed(state.iterations());
}

void BM_PurchaseInOneTransaction(benchmark::State& state) {
    PurchaseBench(state, true);
}

void BM_PurchaseAsThreeCommits(benchmark::State& state) {
    PurchaseBench(state, false);
}

BENCHMARK(BM_PurchaseInOneTransaction)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PurchaseAsThreeCommits)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreWrite)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonFileRewriteWrite)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

/// The console report, followed by the ratio of the two stores for each store size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Single runs, or the mean of repetitions.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!single && run.aggregate_name != "mean") continue;
            const double microseconds = run.GetAdjustedRealTime(); // in the run's unit, µs
            const std::string& function = run.run_name.function_name;
            (function.rfind("BM_Sqlite", 0) == 0 ? sqlite_ : json_)[run.run_name.args] = microseconds;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [size, sqlite] : sqlite_) {
            const auto json = json_.find(size);
            if (json == json_.end()) continue;
            std::printf("store of %s keys: SQLite %.1f us per write, JSON rewrite %.1f us per write, "
                        "JSON / SQLite = %.2f\n",
                        size.c_str(), sqlite, json->second, json->second / sqlite);
        }
    }

private:
    std::map<std::string, double> sqlite_, json_;
};

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
