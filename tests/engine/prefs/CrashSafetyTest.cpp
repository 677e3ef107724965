#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/PrefsTest.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

using engine::PreferenceDatabase;
using engine::Preferences;

namespace {

class PreferenceCrashSafety : public testsupport::PrefsTest {};

// Long enough to spill over several pages, so that a torn write would show.
std::string TextFor(std::int32_t value) {
    std::string text;
    while (text.size() < 6000)
        text += std::to_string(value) + ";";
    return text;
}

/// The child: its own connection, then coin balances start, start + 1, ... forever. Each balance
/// is followed by a text made from it; after both are committed the balance goes down the pipe.
[[noreturn]] void WriteUntilKilled(const std::string& path, std::int32_t start, int reportFd) {
    auto opened = PreferenceDatabase::OpenFile(path);
    if (opened.problem != PreferenceDatabase::Problem::None) _exit(3);
    PreferenceDatabase& db = *opened.database;
    for (std::int32_t value = start;; ++value) {
        db.Write("COIN", value);
        db.Write("COIN_TEXT", TextFor(value));
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(4);
        if (value % 64 == 0) db.Checkpoint();
    }
}

/// Runs `child` (it reports values down the descriptor it is given, and never returns) in a forked
/// process, kills it at a random moment after its first report and returns the last value reported;
/// nothing (with a failure recorded) when it could not start or stopped by itself.
std::optional<std::int32_t> KilledAtRandom(const std::function<void(int reportFd)>& child,
                                           std::mt19937& random, int maxMicroseconds) {
    // No connection may cross fork(): the parent holds none while the child lives.
    Preferences::Close();
    int report[2];
    if (pipe(report) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        child(report[1]);
        _exit(5);
    }
    close(report[1]);
    std::int32_t value = 0;
    std::optional<std::int32_t> last;
    if (read(report[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxMicroseconds)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(report[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        last = value;
    close(report[0]);
    if (!WIFSIGNALED(status) || !last) {
        ADD_FAILURE() << "the child stopped by itself, status " << status;
        return std::nullopt;
    }
    return last;
}

} // namespace

TEST_F(PreferenceCrashSafety, AWriterKilledAtRandomMomentsLeavesACommittedBalance) {
    std::mt19937 random(20240601u);
    std::int32_t next = 1;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto committed = KilledAtRandom(
            [&](int reportFd) { WriteUntilKilled(databasePath(), next, reportFd); }, random, 12000);
        ASSERT_TRUE(committed);

        // Every reported pair was committed; the one in flight may or may not have been.
        auto reopened = PreferenceDatabase::OpenFile(databasePath());
        ASSERT_EQ(reopened.problem, PreferenceDatabase::Problem::None) << reopened.reason;
        EXPECT_EQ(reopened.database->IntegrityCheck(), "ok");
        const auto coin = reopened.database->Read("COIN");
        const auto text = reopened.database->Read("COIN_TEXT");
        ASSERT_TRUE(coin && text);
        const std::int32_t balance = std::get<std::int32_t>(*coin);
        EXPECT_GE(balance, *committed);
        EXPECT_LE(balance, *committed + 1);
        const std::string& stored = std::get<std::string>(*text);
        EXPECT_TRUE(stored == TextFor(balance) || stored == TextFor(balance - 1))
            << "the text matches neither the balance nor the one before";
        next = balance + 1;
    }
    EXPECT_EQ(log.Count("moved aside"), 0);
    EXPECT_GT(next, 40);
}

namespace {

constexpr std::int32_t Stake = 1000000;

/// The child: purchase after purchase, each taking one coin and adding one character in a
/// transaction, so that balance + characters is always the stake; after each commit the count of
/// characters goes down the pipe.
[[noreturn]] void BuyUntilKilled(const std::string& directory, int reportFd) {
    Preferences::Open(directory);
    for (std::int32_t owned = Preferences::GetInt("OWNED");; ++owned) {
        Preferences::Transaction purchase;
        Preferences::SetInt("COIN", Stake - owned - 1);
        Preferences::SetString("NAME_TEXT", TextFor(owned + 1));
        Preferences::SetInt("OWNED", owned + 1);
        purchase.Commit();
        const std::int32_t now = owned + 1;
        if (write(reportFd, &now, sizeof now) != sizeof now) _exit(4);
    }
}

} // namespace

TEST_F(PreferenceCrashSafety, APurchaseKilledAtAnyMomentIsWholeOrAbsent) {
    std::mt19937 random(20270104u);
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(
            KilledAtRandom([&](int reportFd) { BuyUntilKilled(dataDirectory(), reportFd); }, random, 8000));
        ReopenStore();
        const std::int32_t owned = Preferences::GetInt("OWNED", -1);
        ASSERT_GT(owned, 0);
        EXPECT_EQ(Preferences::GetInt("COIN", -1) + owned, Stake) << "coins spent without the character";
        EXPECT_EQ(Preferences::GetString("NAME_TEXT"), TextFor(owned));
    }
}
