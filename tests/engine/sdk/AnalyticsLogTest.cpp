/*
 * Puts different things at the analytics file's path, appends two events and checks that the file
 * was either continued with the right sequence numbers or left untouched with a warning. Each
 * append runs in a forked child, which reports through its exit status. The parent prepares the
 * path, notes its type, size and contents, and compares them once the child has ended. Every case
 * starts from an empty directory.
 */
#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

using engine::sdk::AnalyticsLog;
namespace fs = std::filesystem;

namespace {

constexpr const char* FileName = "analytics.jsonl";

// The event and its time are fixed, so two lines differ only in their sequence number.
std::string Line(long long seq) {
    return AnalyticsLog::FormatLine(seq, {"level_start", {{"level", 1}}, "2026-01-01T00:00:00.000Z"});
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the contents are written out
// before the append under test starts.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// What one append did, seen from inside the process that made it.
struct Outcome {
    bool kept = false;   // the event is in the log's history
    bool warned = false; // the file was left alone, with a warning
};

/// Runs one append in a child process, so that an append that blocks (on a FIFO) or eats memory
/// cannot take the test run with it: nothing when it had not finished after 20 s.
std::optional<Outcome> AppendInChild(const fs::path& dir) {
    // The child is a copy of the test process, so it must never return into the test code; it
    // leaves through _exit, which also skips the exit handlers and stream flushing it inherited.
    const pid_t child = fork();
    if (child == 0) {
        // Created before the log, so that a warning from any step of the append is counted.
        engine::LogCapture log;
        engine::Application::SetPersistentDataPath(dir.string());
        AnalyticsLog analytics(FileName);
        // Two appends show that the sequence also goes on from a line just written, and that the
        // warning is not repeated for the second event.
        analytics.Append({AnalyticsLog::Stamp("level_finish", {{"level", 2}})});
        analytics.Append({AnalyticsLog::Stamp("level_start", {{"level", 3}})});
        const bool kept = analytics.History().size() == 2;
        const int warnings = log.Count("left alone", spdlog::level::warn);
        // Bit 1 means both events were kept, 2 exactly one warning and 4 more than one. Kept with
        // one warning exits with 3; the parent's mask 6 then leaves 2, which reads as warned,
        // while repeated warnings leave 4 and do not.
        _exit((kept ? 1 : 0) | (warnings == 1 ? 2 : 0) | (warnings > 1 ? 4 : 0));
    }
    int status = 0;
    // 2000 polls of 10 ms make the 20 s limit. WNOHANG returns 0 while the child still runs, and a
    // child ended by a signal gives nothing, just like a timeout.
    for (int waited = 0; waited < 2000; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? std::optional(Outcome{(WEXITSTATUS(status) & 1) != 0,
                                                             (WEXITSTATUS(status) & 6) == 2})
                                     : std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The second waitpid collects the killed child so that it does not stay behind as a zombie.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
}

} // namespace

TEST(AnalyticsLogFile, SpecialFilesAreLeftAloneAndTheSequenceGoesOnFromTheLastLine) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("floatfall-analytics-log-" + std::to_string(getpid()));
    const fs::path path = dir / FileName;
    const struct {
        const char* name;
        std::function<void()> make;
        // The file's contents afterwards; nothing for a file that must be left exactly as it was.
        std::optional<std::string> after;
    } cases[] = {
        {"no file yet", [] {}, Line(1) + "\n" + Line(2) + "\n"},
        {"numbers from the last line, not a count of lines",
         [&] { Write(path, Line(3) + "\n" + Line(9) + "\n" + Line(41) + "\n"); },
         Line(3) + "\n" + Line(9) + "\n" + Line(41) + "\n" + Line(42) + "\n" + Line(43) + "\n"},
        {"a last line without its newline", [&] { Write(path, Line(7)); },
         Line(7) + "\n" + Line(8) + "\n" + Line(9) + "\n"},
        {"a last line cut off", [&] { Write(path, Line(4) + "\n" + Line(5).substr(0, 12)); }, std::nullopt},
        {"64 MiB without a newline",
         [&] {
             // Growing the file fills it with zero bytes after the "x", so it holds 64 MiB and no
             // newline to find the last line by.
             Write(path, "x");
             fs::resize_file(path, 64u << 20);
         },
         std::nullopt},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, std::nullopt},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", path); }, std::nullopt},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
             fs::create_symlink(dir / "pipe", path);
         },
         std::nullopt},
        {"a directory", [&] { fs::create_directory(path); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes links themselves and not what they point to, so the /dev/null case
        // only loses its link.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        // symlink_status does not follow links, so a link counts as a link here. Only regular
        // files are read, because opening a FIFO for reading would block the test itself.
        const auto type = fs::symlink_status(path).type();
        const std::string before = type == fs::file_type::regular ? Read(path) : std::string();
        const auto size = type == fs::file_type::regular ? fs::file_size(path) : 0u;

        const std::optional<Outcome> outcome = AppendInChild(dir);
        ASSERT_TRUE(outcome) << "the append did not come back";
        EXPECT_TRUE(outcome->kept) << "the events stay in memory in every case";
        EXPECT_EQ(outcome->warned, !c.after) << "one warning exactly when the file is left alone";
        if (c.after) {
            // The stamps differ from the fixture's; only the sequence and the line breaks matter.
            std::string text = Read(path);
            std::string expected = *c.after;
            // Cuts each line before its time field; a line without one is kept whole, because
            // substr with npos takes everything.
            const auto strip = [](std::string& s) {
                std::string out;
                std::istringstream lines(s);
                for (std::string l; std::getline(lines, l);)
                    out += l.substr(0, l.find(", \"time\"")) + "\n";
                s = out;
            };
            strip(text);
            strip(expected);
            EXPECT_EQ(text, expected);
        } else {
            // Compares the type of the entry itself, so replacing a link or FIFO with a regular
            // file is noticed.
            EXPECT_EQ(fs::symlink_status(path).type(), type) << "nothing new at the path";
            if (type == fs::file_type::regular) {
                EXPECT_EQ(fs::file_size(path), size);
                // The 64 MiB case is compared by size alone; smaller files must match byte for
                // byte.
                if (size < (1u << 20)) {
                    EXPECT_EQ(Read(path), before);
                }
            }
        }
    }
    fs::remove_all(dir);
}
