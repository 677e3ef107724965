#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

namespace engine::sdk {

namespace {

/// The bytes read from the end of the file to find its last line; a line of the log is far
/// shorter, so a longer one is not a line this log wrote.
constexpr off_t TailBytes = 64 * 1024;

/// Closes the descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

/// What the log knows of its file once it has read the tail: the last sequence number and whether
/// the last line lacks its newline.
struct Tail {
    long long lastSeq = 0;
    bool needsNewline = false;
};

/// The sequence number of the file's last line, read from its last TailBytes only. Nothing when
/// that line is not one of the log's (cut off, not JSON, no number, or longer than the window).
std::optional<Tail> ReadTail(int fd, off_t size) {
    if (size == 0) return Tail{};
    const off_t start = std::max<off_t>(0, size - TailBytes);
    std::string bytes(static_cast<std::size_t>(size - start), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, start + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    const bool endsWithNewline = bytes.back() == '\n';
    const std::size_t end = bytes.find_last_not_of('\n');
    if (end == std::string::npos) return Tail{0, false};
    const std::size_t newline = bytes.rfind('\n', end);
    // The whole window is one line: either the file's only line, or the end of a longer one.
    if (newline == std::string::npos && start > 0) return std::nullopt;
    const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
    const auto line =
        nlohmann::json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                              bytes.begin() + static_cast<std::ptrdiff_t>(end + 1), nullptr, false);
    if (!line.is_object() || !line.contains("seq") || !line["seq"].is_number_integer()) return std::nullopt;
    return Tail{line["seq"].get<long long>(), !endsWithNewline};
}

/// Whatever sits at the path, the game must not hang on it (a FIFO), read it without end (a device)
/// or hold it in memory: only a regular file is opened, without blocking, for appending; its size
/// goes to `size`. Anything else gives -1 and says why in `problem`. A device is not even opened
/// (opening some has effects of their own); fstat checks again what was opened, in case the path
/// changed in between.
int OpenRegularFile(const std::string& path, off_t& size, std::string& problem) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        ::close(fd);
        return -1;
    }
    size = info.st_size;
    return fd;
}

} // namespace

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
        nextSeq_ = 0;
        unusable_ = false;
    }
    if (unusable_) return;
    std::string problem;
    off_t size = 0;
    FileDescriptor file{OpenRegularFile(path, size, problem)};
    std::string text;
    if (problem.empty() && nextSeq_ == 0) {
        if (const std::optional<Tail> tail = ReadTail(file.fd, size)) {
            nextSeq_ = tail->lastSeq + 1;
            if (tail->needsNewline) text = "\n";
        } else {
            problem = "its last line is not an event line";
        }
    }
    if (!problem.empty()) {
        unusable_ = true;
        Log::Warning("analytics: {} is left alone ({}); events are kept in memory only", path, problem);
        return;
    }
    for (const AnalyticsEvent& e : events)
        text += FormatLine(nextSeq_++, e) + '\n';
    if (!WriteAll(file.fd, text)) Log::Error("analytics: cannot append to {}", path);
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
    unusable_ = false;
}

} // namespace engine::sdk
