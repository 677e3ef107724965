/*
 * Tests a countdown whose only lasting state is a start instant kept in PrefStore under a prefix
 * plus the timer's key. Construction stores an instant if the key has none. The queries then
 * compare that instant with the fake clock, which the tests move by hand. Because the state lives
 * in the store, timers with the same key share it, and it outlives any one timer object.
 */
#include "framework/countdown/TimeCountDown.h"

#include "framework/settings/PrefStore.h"
#include "tests/support/PrefsTest.h"

#include <chrono>
#include <string>

using namespace tarvix::common;
using namespace std::chrono_literals;

namespace {

// The fixture's fake clock starts at 2026-01-01 00:00:00 UTC, offset zero.
class TimeCountDownTest : public testsupport::PrefsTest {};

} // namespace

TEST_F(TimeCountDownTest, ANewTimerStoresNowUnderItsTimeKey) {
    TimeCountDown timer("INTER_KEY", 60);
    EXPECT_EQ(timer.TimeKey(), "FIRST_DAY_CDINTER_KEY");
    EXPECT_EQ(PrefStore::GetString("FIRST_DAY_CDINTER_KEY"), "2026-01-01T00:00:00.0000000+00:00");
    EXPECT_FALSE(timer.Done());
    EXPECT_EQ(timer.Countdown(), 60s);
    EXPECT_EQ(timer.TimeShow(), "1:00");
}

TEST_F(TimeCountDownTest, ATimerDoneTheFirstTimeHasElapsedAtOnce) {
    TimeCountDown timer("INTER_KEY", 90, true);
    // With the third argument true the stored start is the limit before now: midnight less 90
    // seconds is 23:58:30 on the previous day.
    EXPECT_EQ(PrefStore::GetString(timer.TimeKey()), "2025-12-31T23:58:30.0000000+00:00");
    EXPECT_TRUE(timer.Done());
    EXPECT_EQ(timer.Countdown(), 0s);
    EXPECT_EQ(timer.TimeShow(), "0:00");
}

TEST_F(TimeCountDownTest, CountsDownFromTheLastReset) {
    struct Case {
        int limit;
        double secondsLater;
        long long remaining;
        const char* shown;
    };
    // Elapsed time loses its fraction before it is subtracted, so 15.7 s leaves 45 and 59.99 s
    // still shows one second. Minutes and seconds are shown below one hour; from 3600 s on the
    // hours appear, and they run past 24 instead of turning into days.
    const Case cases[] = {
        {60, 0, 60, "1:00"},
        {60, 15.7, 45, "0:45"},
        {60, 59.99, 1, "0:01"},
        {60, 60, 0, "0:00"},    // done
        {60, 130.5, 0, "0:00"}, // long done
        {300, 55, 245, "4:05"},
        {7200, 0, 7200, "02:00:00"},
        {7200, 3600.5, 3600, "01:00:00"},
        {7200, 3601, 3599, "59:59"},
        {26 * 3600, 0, 26 * 3600, "26:00:00"},
        {26 * 3600, 3600 + 65 * 60 + 51, 26 * 3600 - 3600 - 65 * 60 - 51, "23:54:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " s, " + std::to_string(c.secondsLater) + " s later");
        TimeCountDown timer("CASE", c.limit);
        // All cases share one key, so the constructor keeps the instant of the case before. Reset
        // makes this case start from the current time.
        timer.Reset();
        clock->AdvanceSeconds(c.secondsLater);
        EXPECT_DOUBLE_EQ(timer.TimeOffset(), c.secondsLater);
        // Done uses the exact elapsed time: at 59.99 s of 60 the timer is still running.
        EXPECT_EQ(timer.Done(), c.secondsLater >= c.limit);
        EXPECT_EQ(timer.Countdown().count(), c.remaining);
        EXPECT_EQ(timer.TimeShow(), c.shown);
    }
}

TEST_F(TimeCountDownTest, CountdownLoopWrapsAroundTheLimit) {
    TimeCountDown timer("LOOP", 60);
    clock->AdvanceSeconds(130.5); // 10.5 s into the third round
    // 130 whole seconds are two rounds of 60 plus 10, leaving 50 in the current round, while the
    // plain countdown stays at zero.
    EXPECT_EQ(timer.CountdownLoop(), 50s);
    EXPECT_EQ(timer.Countdown(), 0s);
}

TEST_F(TimeCountDownTest, AClockMovedBackwardsCountsTheDistanceOnTop) {
    TimeCountDown timer("BACK", 60);
    clock->AdvanceSeconds(-10.5);
    EXPECT_DOUBLE_EQ(timer.TimeOffset(), -10.5);
    EXPECT_FALSE(timer.Done());
    // Ten whole seconds backwards are added to the limit of 60.
    EXPECT_EQ(timer.Countdown(), 70s);
    EXPECT_EQ(timer.TimeShow(), "1:10");
    // A zero limit cannot take a remainder; it still counts how far the clock went back.
    TimeCountDown zero("ZERO", 0);
    clock->AdvanceSeconds(-5);
    EXPECT_FALSE(zero.Done());
    EXPECT_EQ(zero.Countdown(), 5s);
}

TEST_F(TimeCountDownTest, ASecondTimerOfTheSameKeyKeepsAndSharesTheInstant) {
    TimeCountDown first("INTER_KEY", 60);
    clock->AdvanceSeconds(20);
    // The key already has an instant, so the true flag has no effect: 20 of the 60 seconds are
    // gone.
    TimeCountDown second("INTER_KEY", 60, true);
    EXPECT_EQ(second.Countdown(), 40s);
    // The second timer sees this reset at once, so it cannot be working from its own copy of the
    // instant.
    first.Reset();
    EXPECT_EQ(second.Countdown(), 60s);
}

TEST_F(TimeCountDownTest, ClearGoesBackToTheInitialInstant) {
    TimeCountDown running("RUNNING", 60);
    TimeCountDown elapsed("ELAPSED", 60, true);
    clock->AdvanceSeconds(30);
    running.Reset();
    elapsed.Reset();
    clock->AdvanceSeconds(10);
    // Ten seconds after the reset both timers have 50 left. Clear restores what the constructor
    // would store: now for the first, one full limit ago for the second.
    running.Clear();
    elapsed.Clear();
    EXPECT_EQ(running.Countdown(), 60s);
    EXPECT_TRUE(elapsed.Done());
}

TEST_F(TimeCountDownTest, CreateKeySwitchesToAnotherStoredInstant) {
    TimeCountDown other("OTHER", 60);
    clock->AdvanceSeconds(25);
    TimeCountDown timer("FIRST", 60);
    // Switching to a key that has an instant adopts it, so 25 seconds are already gone. A key
    // without one, as below, starts from now.
    timer.CreateKey("OTHER");
    EXPECT_EQ(timer.Key(), "OTHER");
    EXPECT_EQ(timer.Countdown(), 35s);
    timer.CreateKey("NEW");
    EXPECT_TRUE(timer.HasKey());
    EXPECT_EQ(timer.Countdown(), 60s);
}

TEST_F(TimeCountDownTest, TheInstantSurvivesARestartAndAZoneChange) {
    clock->SetOffset(std::chrono::hours{7});
    {
        TimeCountDown timer("INTER_KEY", 120);
        // The offset is written with the local time, so the text still names one exact instant:
        // 07:00 at +07:00 is midnight UTC.
        EXPECT_EQ(PrefStore::GetString(timer.TimeKey()), "2026-01-01T07:00:00.0000000+07:00");
    }
    ReopenStore();
    // Travelling west changes the local time, not the time that has passed.
    clock->SetOffset(std::chrono::hours{-2});
    clock->AdvanceSeconds(30);
    TimeCountDown timer("INTER_KEY", 120);
    // Local time now reads 22:00:30 on the day before, almost nine hours behind the stored 07:00.
    // Only a comparison of instants gives 30 seconds elapsed.
    EXPECT_EQ(timer.Countdown(), 90s);
}

TEST_F(TimeCountDownTest, AStoredValueThatIsNotADateIsReplaced) {
    PrefStore::SetString("FIRST_DAY_CDINTER_KEY", "yesterday");
    // The unreadable text counts as no instant, so the constructor's third argument applies and
    // the timer is done at once.
    TimeCountDown timer("INTER_KEY", 60, true);
    EXPECT_EQ(log.Count("is not a date", spdlog::level::warn), 1);
    EXPECT_TRUE(timer.Done());
    // Written behind the timer's back: it reads as now rather than failing.
    PrefStore::SetString(timer.TimeKey(), "13/01/2026");
    EXPECT_DOUBLE_EQ(timer.TimeOffset(), 0.0);
}
