// The two costs of the outside services that the game feels: how long an SDK event raised on the
// worker thread takes to become an action on the main thread (free-running, as in the window, with
// the main thread running frames back to back), and how many analytics events per second go through
// the facade into analytics.jsonl (buffered, sent every 100 events).

#include "ads/analytics/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_WorkerEventToMainThreadAction(benchmark::State& state) {
    engine::Engine::Reset();
    engine::sdk::SdkFrame::Install();
    engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::FreeRunning);
    std::vector<double> micros;
    for (auto _ : state) {
        std::atomic<long long> raised{0};
        long long ran = 0;
        // The worker raises an event; its handler hands the action over as every ad unit does.
        engine::sdk::SdkWorker::Post([&] {
            raised = Clock::now().time_since_epoch().count();
            engine::MainThreadDispatcher::Enqueue([&] { ran = Clock::now().time_since_epoch().count(); });
        });
        while (ran == 0)
            engine::Engine::Tick(1.f / 60.f);
        micros.push_back(
            std::chrono::duration<double, std::micro>(Clock::duration(ran - raised.load())).count());
    }
    engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::Lockstep);
    engine::Engine::Reset();
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_WorkerEventToMainThreadAction)->Iterations(20000);

void BM_AnalyticsEventsIntoTheFile(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("floatfall-bench-analytics-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    int sinceSend = 0;
    for (auto _ : state) {
        ir::Analytics::LogEvent(
            "video_ads_available",
            {{"ad_type", "Rewarded"}, {"placement", "revive"}, {"result", "success"}, {"connection", 1}});
        if (++sinceSend == 100) {
            ir::Analytics::SendNow();
            sinceSend = 0;
        }
    }
    ir::Analytics::SendNow();
    state.SetItemsProcessed(state.iterations());
    engine::Application::SetPersistentDataPath("");
    engine::sdk::AnalyticsService::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEventsIntoTheFile);

} // namespace
