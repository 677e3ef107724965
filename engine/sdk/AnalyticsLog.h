#pragma once

#include "engine/sdk/AnalyticsEvent.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine::sdk {

/// The event list of one analytics service and its JSON-lines file in the data directory:
/// {"seq": 1, "time": "2026-12-23T10:00:00.000Z", "event": "level_start", "params": {"level": 1}}
/// per line, appended in the order written. `seq` goes on from the file's last line, so it stays
/// unique across runs. Only a regular file is used: anything else at the path (a FIFO, a device, a
/// directory) or a file whose last line is not an event line is left alone with a warning, and the
/// events are kept in memory only. Thread-safe.
class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string fileName) : fileName_(std::move(fileName)) {}

    /// The event stamped with the engine clock's current instant.
    static AnalyticsEvent Stamp(std::string name, AnalyticsParams params);
    /// The line written for `event` with sequence number `seq` (no newline).
    static std::string FormatLine(long long seq, const AnalyticsEvent& event);

    /// Appends `events` to the file (nothing when no data directory is set); every event joins the
    /// history.
    void Append(const std::vector<AnalyticsEvent>& events);
    /// Every event appended since the last Clear, in order (also without a data directory).
    std::vector<AnalyticsEvent> History() const;
    /// The file's path; empty without a data directory.
    std::string Path() const;
    void Clear();

private:
    std::string fileName_;
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> history_;
    long long nextSeq_ = 0; // 0 until the file was first read
    std::string seqPath_;
    bool unusable_ = false; // the file at seqPath_ is left alone
};

} // namespace engine::sdk
