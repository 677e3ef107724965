/*
 * Replay files, the byte streams beneath them and the clock tape are checked by writing values and
 * reading them back. One sample file is encoded, then decoded whole or after deliberate damage,
 * and broken input must end in an error status or an exception. Reads have to follow the order of
 * the writes, so the calls on the reader mirror those that filled the sample's body.
 */
#include "engine/core/ByteStream.h"
#include "engine/core/ReplayFile.h"
#include "engine/core/TapedClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The values are ones a careless round trip would lose: a newline in a header, a negative number,
// negative zero and NaN.
engine::ReplayFile Sample() {
    engine::ReplayFile file;
    file.SetHeader("level", "12");
    file.SetHeader("match", "two\nlines");
    engine::ByteWriter body;
    body.Varint(300);
    body.SignedVarint(-5);
    body.F32(-0.f);
    body.F64(std::numeric_limits<double>::quiet_NaN());
    body.Text("bean");
    file.body = body.Take();
    return file;
}

} // namespace

TEST(ReplayFile, KeepsItsReadableHeaderAndExactBytes) {
    // The newline inside the match header comes out as a space, so a value cannot break the line
    // structure of the header.
    const std::string bytes = Sample().Encode();
    // The header is plain text a person can read before the compressed part.
    EXPECT_EQ(bytes.rfind("floatfall replay 1\nlevel: 12\nmatch: two lines\n\n", 0), 0u);

    engine::ReplayFile back;
    ASSERT_TRUE(engine::ReplayFile::Decode(bytes, back).ok());
    EXPECT_EQ(back.Header("level"), "12");
    engine::ByteReader in(back.body);
    EXPECT_EQ(in.Varint(), 300u);
    EXPECT_EQ(in.SignedVarint(), -5);
    // Negative zero equals zero and NaN equals nothing, so neither can be checked with EXPECT_EQ.
    EXPECT_TRUE(std::signbit(in.F32()));
    EXPECT_TRUE(std::isnan(in.F64()));
    EXPECT_EQ(in.Text(), "bean");
    EXPECT_TRUE(in.atEnd());
}

TEST(ReplayFile, DamageIsAnErrorInOneLineAndAnotherVersionIsNamed) {
    const std::string good = Sample().Encode();
    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 0x40;
    struct Case {
        const char* what;
        std::string bytes;
        engine::ReplayFile::Decoded::Status status;
    };
    // Twenty-five bytes end right after "level:", inside the first header line and before the
    // blank line that closes the header.
    const Case cases[] = {
        {"empty", "", engine::ReplayFile::Decoded::Status::Damaged},
        {"not a replay", "hello\n\n", engine::ReplayFile::Decoded::Status::Damaged},
        {"header cut off", good.substr(0, 25), engine::ReplayFile::Decoded::Status::Damaged},
        {"recording cut off", good.substr(0, good.size() - 4), engine::ReplayFile::Decoded::Status::Damaged},
        {"a flipped bit", flipped, engine::ReplayFile::Decoded::Status::Damaged},
        {"another version", "floatfall replay 7\n\n", engine::ReplayFile::Decoded::Status::OtherVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ReplayFile out;
        const auto decoded = engine::ReplayFile::Decode(c.bytes, out);
        EXPECT_EQ(decoded.status, c.status);
        EXPECT_FALSE(decoded.error.empty());
        EXPECT_EQ(decoded.error.find('\n'), std::string::npos);
    }
}

TEST(ByteReader, ThrowsInsteadOfReadingPastTheEndOrTrustingAHugeCount) {
    engine::ByteWriter w;
    w.Varint(1'000'000);
    engine::ByteReader count(w.bytes());
    EXPECT_THROW(count.Count(1000), engine::ByteStreamError);
    engine::ByteReader text(w.bytes()); // a text that claims a million bytes
    EXPECT_THROW(text.Text(), engine::ByteStreamError);
    // Each byte has its top bit set, so the number has no last byte.
    engine::ByteReader endless(std::string(11, '\xff'));
    EXPECT_THROW(endless.Varint(), engine::ByteStreamError);
}

TEST(TapedClock, ReplaysTheRecordedReadingsInOrderAndHoldsTheLastOne) {
    auto real = std::make_shared<engine::FakeClock>();
    engine::TapedClock recording(real);
    const auto first = recording.Now();
    // Moving the clock makes the two readings differ, so a replay in the wrong order would fail.
    real->AdvanceSeconds(2.5);
    const auto second = recording.Now();
    const auto readings = recording.TakeReadings();
    ASSERT_EQ(readings.size(), 2u);

    engine::TapedClock replaying;
    replaying.Feed(readings);
    EXPECT_EQ(replaying.Now(), first);
    EXPECT_EQ(replaying.Now(), second);
    // A reading the recording does not hold: the clock stands where it last was.
    EXPECT_EQ(replaying.Now(), second);
    EXPECT_TRUE(replaying.overrun());
}
