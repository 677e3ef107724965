#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

constexpr Clock::duration FrameAt(int fps) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}
constexpr Clock::duration Frame = FrameAt(60);

TEST(FramePacer, OversleepIsTakenBackAtTheNextDeadline) {
    FramePacer pacer;
    const Clock::time_point start{1s};
    // The first frame is on time: no wait.
    EXPECT_EQ(pacer.Deadline(start, 60), start);
    Clock::time_point now = start;
    for (int k = 1; k <= 600; ++k) {
        // Every frame takes 5 ms of work and every sleep wakes 0.3 ms late.
        const Clock::time_point deadline = pacer.Deadline(now + 5ms, 60);
        ASSERT_EQ(deadline, start + k * Frame) << "frame " << k;
        now = deadline + 300us;
    }
    // 600 frames still take ten seconds, not 600 × 0.3 ms more.
    EXPECT_LT(now - start, 10s + 1ms);
}

TEST(FramePacer, LateFramesCatchUpButAStallStartsANewSchedule) {
    FramePacer pacer;
    const Clock::time_point start{1s};
    pacer.Deadline(start, 60);
    // Half a frame late: no wait, and the schedule keeps its place.
    const Clock::time_point late = start + Frame + Frame / 2;
    EXPECT_EQ(pacer.Deadline(late, 60), late);
    EXPECT_EQ(pacer.Deadline(late + 1ms, 60), start + 2 * Frame);
    // A stall of 200 ms: no burst of frames to catch up, the next frame is a full frame later.
    const Clock::time_point stalled = start + 200ms;
    EXPECT_EQ(pacer.Deadline(stalled, 60), stalled);
    EXPECT_EQ(pacer.Deadline(stalled + 1ms, 60), stalled + Frame);
}

TEST(FramePacer, NoTargetOrANewTargetRestartsTheSchedule) {
    FramePacer pacer;
    const Clock::time_point start{1s};
    pacer.Deadline(start, 60);
    // Uncapped: never wait.
    EXPECT_EQ(pacer.Deadline(start + 1ms, -1), start + 1ms);
    EXPECT_EQ(pacer.Deadline(start + 2ms, 0), start + 2ms);
    // Back to a cap, at another rate: counted from this frame.
    const Clock::time_point now = start + 3ms;
    EXPECT_EQ(pacer.Deadline(now, 30), now);
    EXPECT_EQ(pacer.Deadline(now + 1ms, 30), now + FrameAt(30));
}

} // namespace
