/*
 * Holds reported events in a mutex-guarded buffer until a send moves them to a log, while the
 * engine's own service appends each event to a second log straight away. Both services pass
 * through one failure check with a shared call counter, so a call to either brings the next
 * simulated failure closer. Periodic sending is a worker job that posts itself again after each
 * run.
 */
#include "engine/sdk/AnalyticsService.h"

#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace engine::sdk {
namespace {

std::atomic<int> failEvery{0};
std::atomic<long long> calls{0};
std::atomic<bool> startedFlag{false};

// The catch sits inside the job so that a refused send still reaches the repost below; otherwise
// one simulated failure would end the periodic sending.
void SendPeriodically(double intervalSeconds) {
    SdkWorker::Post(
        [intervalSeconds] {
            try {
                AnalyticsService::SendNow();
            } catch (const AnalyticsUnavailable&) {
                // Kept for the next send, as a real SDK retries later.
            }
            SendPeriodically(intervalSeconds);
        },
        intervalSeconds);
}

struct Buffer {
    std::mutex mutex;
    std::vector<AnalyticsEvent> events;
};
Buffer& TheBuffer() {
    static Buffer buffer;
    return buffer;
}
AnalyticsLog& ServiceLog() {
    static AnalyticsLog log(AnalyticsService::FileName);
    return log;
}
AnalyticsLog& EngineLog() {
    static AnalyticsLog log(EngineAnalytics::FileName);
    return log;
}
// The counter moves only when `every` is above 1. With 3, the first two calls pass and the third
// throws; periodic sends count as calls too.
void ThrowWhenFailing() {
    const int every = failEvery.load();
    if (every == 1 || (every > 1 && ++calls % every == 0)) throw AnalyticsUnavailable();
}

} // namespace

std::optional<int> AnalyticsFailEvery() {
    const char* value = std::getenv("FLOATFALL_ANALYTICS");
    if (!value || !*value) return 0;
    const std::string_view text(value);
    if (text == "fail") return 1;
    constexpr std::string_view prefix = "fail-every=";
    if (!text.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    int every = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), every);
    // The whole remainder must be a number: "fail-every=3" gives 3, while "fail-every=3x" stops
    // before the end and "fail-every=0" falls below 1, so both give none.
    if (problem != std::errc() || end != digits.data() + digits.size() || every < 1) return std::nullopt;
    return every;
}

void AnalyticsService::Start(const std::string& apiKey, double sendIntervalSeconds) {
    (void)apiKey;
    // The exchange lets exactly one of several concurrent callers go on to start the periodic
    // sending.
    if (startedFlag.exchange(true)) return;
    SdkFrame::Install();
    if (sendIntervalSeconds > 0.0) SendPeriodically(sendIntervalSeconds);
}

bool AnalyticsService::started() {
    return startedFlag.load();
}

void AnalyticsService::LogEvent(const std::string& name, const AnalyticsParams& params) {
    // Throws before anything is stored, so a refused event never enters the buffer.
    ThrowWhenFailing();
    AnalyticsEvent event = AnalyticsLog::Stamp(name, params);
    std::lock_guard lock(TheBuffer().mutex);
    TheBuffer().events.push_back(std::move(event));
}

void AnalyticsService::SendNow() {
    // Must come before the swap: a refused send then leaves the buffer whole for the next one.
    ThrowWhenFailing();
    std::vector<AnalyticsEvent> events;
    {
        // Swapping under the lock keeps the file write outside it, so threads reporting events
        // need not wait for the disk.
        std::lock_guard lock(TheBuffer().mutex);
        events.swap(TheBuffer().events);
    }
    ServiceLog().Append(events);
}

std::vector<AnalyticsEvent> AnalyticsService::Buffered() {
    std::lock_guard lock(TheBuffer().mutex);
    return TheBuffer().events;
}

std::vector<AnalyticsEvent> AnalyticsService::Sent() {
    return ServiceLog().History();
}

void AnalyticsService::SetFailing(bool value) {
    SetFailEvery(value ? 1 : 0);
}
void AnalyticsService::SetFailEvery(int every) {
    // Restarting the count makes the new interval run from here: after setting 2, the second call
    // throws.
    calls.store(0);
    failEvery.store(every);
}
bool AnalyticsService::failing() {
    return failEvery.load() != 0;
}

void AnalyticsService::Reset() {
    startedFlag.store(false);
    {
        std::lock_guard lock(TheBuffer().mutex);
        TheBuffer().events.clear();
    }
    ServiceLog().Clear();
}

void EngineAnalytics::CustomEvent(const std::string& name) {
    CustomEvent(name, {});
}

void EngineAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    ThrowWhenFailing();
    EngineLog().Append({AnalyticsLog::Stamp(name, params)});
}

std::vector<AnalyticsEvent> EngineAnalytics::Sent() {
    return EngineLog().History();
}
void EngineAnalytics::Reset() {
    EngineLog().Clear();
}

} // namespace engine::sdk
