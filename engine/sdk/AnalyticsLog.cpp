#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace engine::sdk {

AnalyticsEvent AnalyticsLog::Stamp(std::string name, AnalyticsParams params) {
    using namespace std::chrono;
    const auto now = Clock::Current().Now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return {std::move(name), std::move(params), text};
}

std::string AnalyticsLog::FormatLine(long long seq, const AnalyticsEvent& event) {
    auto quoted = [](const std::string& s) {
        return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string line = "{\"seq\": " + std::to_string(seq) + ", \"time\": " + quoted(event.time) +
                       ", \"event\": " + quoted(event.name) + ", \"params\": {";
    bool first = true;
    for (const auto& [key, value] : event.params) {
        line += (first ? "" : ", ") + quoted(key) + ": ";
        first = false;
        if (const auto* text = std::get_if<std::string>(&value))
            line += quoted(*text);
        else
            line += std::to_string(std::get<std::int32_t>(value));
    }
    return line + "}}";
}

void AnalyticsLog::Append(const std::vector<AnalyticsEvent>& events) {
    std::lock_guard lock(mutex_);
    history_.insert(history_.end(), events.begin(), events.end());
    const std::string& dir = Application::persistentDataPath();
    if (dir.empty() || events.empty()) return;
    const std::string path = (std::filesystem::path(dir) / fileName_).string();
    if (seqPath_ != path) {
        seqPath_ = path;
        nextSeq_ = CountExistingLines(path) + 1;
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    for (const AnalyticsEvent& e : events)
        out << FormatLine(nextSeq_++, e) << '\n';
    out.flush();
    if (!out) Log::Error("analytics: cannot append to {}", path);
}

std::vector<AnalyticsEvent> AnalyticsLog::History() const {
    std::lock_guard lock(mutex_);
    return history_;
}

std::string AnalyticsLog::Path() const {
    const std::string& dir = Application::persistentDataPath();
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / fileName_).string();
}

void AnalyticsLog::Clear() {
    std::lock_guard lock(mutex_);
    history_.clear();
    seqPath_.clear();
    nextSeq_ = 0;
}

long long AnalyticsLog::CountExistingLines(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    long long lines = 0;
    std::string line;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

} // namespace engine::sdk
