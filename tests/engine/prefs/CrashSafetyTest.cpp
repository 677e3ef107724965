#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/PrefsTest.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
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

} // namespace

TEST_F(PreferenceCrashSafety, AWriterKilledAtRandomMomentsLeavesACommittedBalance) {
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 12000);
    std::int32_t next = 1;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // No connection may cross fork(): the parent holds none while the child lives.
        Preferences::Close();
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            WriteUntilKilled(databasePath(), next, report[1]);
        }
        close(report[1]);

        // Wait for the first committed pair, then kill the child at a random moment.
        std::int32_t value = 0;
        ASSERT_EQ(read(report[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        std::int32_t committed = value;
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        while (read(report[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            committed = value;
        close(report[0]);

        // Every reported pair was committed; the one in flight may or may not have been.
        auto reopened = PreferenceDatabase::OpenFile(databasePath());
        ASSERT_EQ(reopened.problem, PreferenceDatabase::Problem::None) << reopened.reason;
        EXPECT_EQ(reopened.database->IntegrityCheck(), "ok");
        const auto coin = reopened.database->Read("COIN");
        const auto text = reopened.database->Read("COIN_TEXT");
        ASSERT_TRUE(coin && text);
        const std::int32_t balance = std::get<std::int32_t>(*coin);
        EXPECT_GE(balance, committed);
        EXPECT_LE(balance, committed + 1);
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
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 8000);
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Preferences::Close();
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            BuyUntilKilled(dataDirectory(), report[1]);
        }
        close(report[1]);
        std::int32_t value = 0;
        ASSERT_EQ(read(report[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer stopped by itself, status " << status;
        close(report[0]);

        ReopenStore();
        const std::int32_t owned = Preferences::GetInt("OWNED", -1);
        ASSERT_GT(owned, 0);
        EXPECT_EQ(Preferences::GetInt("COIN", -1) + owned, Stake) << "coins spent without the character";
        EXPECT_EQ(Preferences::GetString("NAME_TEXT"), TextFor(owned));
    }
}
