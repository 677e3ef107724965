#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The engine's log (spdlog). Game code writes information, warnings and errors; tests read the
/// lines back through LogCapture. Run-time format strings need fmt::runtime.
class Log {
public:
    template <class... Args> static void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
        Logger().info(format, std::forward<Args>(args)...);
    }
    template <class... Args> static void Warning(spdlog::format_string_t<Args...> format, Args&&... args) {
        Logger().warn(format, std::forward<Args>(args)...);
    }
    template <class... Args> static void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
        Logger().error(format, std::forward<Args>(args)...);
    }
    static void Info(std::string_view text) { Logger().info(text); }
    static void Warning(std::string_view text) { Logger().warn(text); }
    static void Error(std::string_view text) { Logger().error(text); }

    /// Hides information lines on the console (headless soak runs); captures still see them.
    static void SetConsoleLevel(spdlog::level::level_enum level);
    static spdlog::logger& Logger();
};

/// While alive, records every log line (all levels), e.g. to assert a warning was written.
class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    /// Lines that contain `text` (at `level`, or any level by default).
    int Count(std::string_view text) const;
    int Count(std::string_view text, spdlog::level::level_enum level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

} // namespace engine
