#pragma once

#include "engine/sdk/AnalyticsEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

/// The analytics SDK's stand-in: reported events wait in a buffer until SendNow (or the process
/// quits) appends them to "analytics.jsonl" in the data directory. Thread-safe. While failing
/// (FLOATFALL_ANALYTICS=fail) every call throws AnalyticsUnavailable; with fail-every=N every Nth
/// call of either service does.
class AnalyticsService {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    /// Starts the SDK (its start-up component does): from then on the buffer is also sent every
    /// `sendIntervalSeconds` of SDK time, on the worker. Later calls do nothing. The key is kept
    /// by the SDK only.
    static void Start(const std::string& apiKey, double sendIntervalSeconds);
    static bool started();
    /// Buffers the event, stamped now.
    static void LogEvent(const std::string& name, const AnalyticsParams& params);
    /// Writes the buffered events to the file, in the order reported.
    static void SendNow();
    /// Events reported and not yet sent.
    static std::vector<AnalyticsEvent> Buffered();
    /// Every event sent since the last reset.
    static std::vector<AnalyticsEvent> Sent();

    static void SetFailing(bool failing);
    /// 0: no call fails, 1: every call, N: every Nth call (counted from now).
    static void SetFailEvery(int calls);
    static bool failing();
    /// Forgets buffered and sent events (engine reset); the file stays.
    static void Reset();
};

/// The engine's own analytics service: each custom event is appended at once to
/// "engine-analytics.jsonl" in the data directory. Thread-safe; fails like AnalyticsService.
class EngineAnalytics {
public:
    static constexpr const char* FileName = "engine-analytics.jsonl";

    static void CustomEvent(const std::string& name);
    static void CustomEvent(const std::string& name, const AnalyticsParams& params);
    /// Every event written since the last reset.
    static std::vector<AnalyticsEvent> Sent();
    static void Reset();
};

/// How often FLOATFALL_ANALYTICS asks both services to fail, as SetFailEvery takes it: unset or
/// empty 0, "fail" 1, "fail-every=N" N (N from 1); none for any other value.
std::optional<int> AnalyticsFailEvery();

} // namespace engine::sdk
