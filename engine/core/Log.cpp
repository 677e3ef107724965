/*
 * Builds the logger behind the engine's log calls and lets captures listen in on it. The logger
 * and its console sink are made on first use and shared from then on. A LogCapture adds a sink of
 * its own to the logger's list when constructed and removes it when destroyed, storing what is
 * logged in between. The list itself is changed without a lock, so create and destroy captures
 * while no other thread is logging.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

namespace {
std::shared_ptr<spdlog::sinks::sink>& ConsoleSink() {
    static std::shared_ptr<spdlog::sinks::sink> sink =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    return sink;
}
} // namespace

spdlog::logger& Log::Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("floatfall", ConsoleSink());
        // The logger lets everything through; SetConsoleLevel filters at the console sink instead,
        // so a quiet console takes nothing away from captures.
        l->set_level(spdlog::level::trace);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    return *logger;
}

void Log::SetConsoleLevel(spdlog::level::level_enum level) {
    Logger();
    ConsoleSink()->set_level(level);
}

struct LogCapture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;
    // base_sink calls this with mutex_ held, so locking here would deadlock. The payload is a view
    // into spdlog's buffer, hence the copy into a string.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
    // Exposes the base's protected mutex, so readers take the same lock that guards the appends.
    std::mutex& lock() { return mutex_; }
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    auto& sinks = Log::Logger().sinks();
    sinks.push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = Log::Logger().sinks();
    // Matches by pointer, so overlapping captures can end in any order.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard guard(sink_->lock());
    return sink_->lines;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard guard(sink_->lock());
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

int LogCapture::Count(std::string_view text, spdlog::level::level_enum level) const {
    std::lock_guard guard(sink_->lock());
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard guard(sink_->lock());
    sink_->lines.clear();
}

} // namespace engine
