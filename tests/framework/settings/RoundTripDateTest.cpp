/*
 * Checks the fixed-width text form of an instant: writing it as local time plus offset, reading it
 * back, and refusing text that departs from the form. The formatting table is used in both
 * directions, so each text must also parse to the very instant it was made from. A further case
 * moves the fixture's clock to show how the current time and the default offset are taken.
 */
#include "framework/settings/RoundTripDate.h"

#include "tests/support/EngineTest.h"

#include <chrono>
#include <string>

using namespace tarvix::common;
using namespace std::chrono;

namespace {

class RoundTripDateTest : public testsupport::EngineTest {};

// Ticks are 100 ns units, so 5000000 stands for half a second. The calendar fields are UTC, and
// any offset is applied later by the code under test.
DateTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, long long ticks = 0) {
    return DateTime{sys_days{year{y} / mo / d}.time_since_epoch()} + hours{h} + minutes{mi} + seconds{s} +
           Ticks{ticks};
}

} // namespace

TEST_F(RoundTripDateTest, FormatsLocalTimeWithSevenDigitsAndTheOffset) {
    struct Case {
        DateTime instant;
        minutes offset;
        const char* text;
    };
    // The offset can move the date: 02:00 UTC on 1 May less 5 h 30 min is 20:30 on 30 April. The
    // last row lies half a second before the epoch, where the count is negative but the fraction
    // must still print as .5000000.
    const Case cases[] = {
        {Utc(2024, 5, 1, 6, 45, 30, 1234567), hours{7}, "2024-05-01T13:45:30.1234567+07:00"},
        {Utc(2024, 5, 1, 2, 0, 0), -(hours{5} + minutes{30}), "2024-04-30T20:30:00.0000000-05:30"},
        {Utc(2026, 1, 1, 0, 0, 0, 1), minutes{0}, "2026-01-01T00:00:00.0000001+00:00"},
        {Utc(2024, 2, 29, 23, 59, 59, 9999999), minutes{0}, "2024-02-29T23:59:59.9999999+00:00"},
        {Utc(1969, 12, 31, 23, 59, 59, 5000000), hours{1}, "1970-01-01T00:59:59.5000000+01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundTripDate::Format(c.instant, c.offset), c.text);
        EXPECT_EQ(RoundTripDate::Parse(c.text), c.instant);
    }
}

TEST_F(RoundTripDateTest, FormatUsesTheClocksOffsetAndNowTruncatesTo100Nanoseconds) {
    clock->SetOffset(hours{-3});
    clock->Advance(nanoseconds{1234});
    // 1234 ns hold twelve whole ticks and the remaining 34 ns are dropped. The modulo strips the
    // whole seconds, so only the fraction is compared.
    EXPECT_EQ(RoundTripDate::Now().time_since_epoch() % seconds{1}, Ticks{12});
    EXPECT_EQ(RoundTripDate::Format(RoundTripDate::Now()), "2025-12-31T21:00:00.0000012-03:00");
}

TEST_F(RoundTripDateTest, ParsesUtcWithZ) {
    EXPECT_EQ(RoundTripDate::Parse("2026-01-01T00:00:00.0000000Z"), Utc(2026, 1, 1, 0, 0, 0));
}

TEST_F(RoundTripDateTest, RejectsAnythingElse) {
    for (const char* text : {
             "",
             "2024-05-01T13:45:30.123456+07:00",   // six fractional digits
             "2024-05-01T13:45:30.1234567",        // no offset
             "2024-05-01 13:45:30.1234567+07:00",  // space for T
             "2024-05-01t13:45:30.1234567+07:00",  // lower-case t
             "2024-13-01T13:45:30.1234567+07:00",  // month 13
             "2023-02-29T13:45:30.1234567+07:00",  // not a leap year
             "2024-05-01T24:00:00.0000000+07:00",  // hour 24
             "2024-05-01T13:60:30.1234567+07:00",  // minute 60
             "2024-05-01T13:45:30.1234567+15:00",  // offset beyond 14 h
             "2024-05-01T13:45:30.1234567+07:00 ", // trailing space
             "2024-05-01T13:45:30.1234567+0700",   // offset without colon
             "2024-05-01T13:45:30,1234567+07:00",  // decimal comma
             "+024-05-01T13:45:30.1234567+07:00",  // sign in the year
             "２024-05-01T13:45:30.1234567+07:00", // a digit that is not ASCII
             "05/01/2024 13:45:30",
         }) {
        EXPECT_FALSE(RoundTripDate::Parse(text).has_value()) << text;
    }
}
