#pragma once

#include <chrono>

namespace engine {

/// Holds a loop to a target frame rate on a fixed schedule: frame k is due at start + k / fps, so a
/// sleep that overshoots one deadline is taken back at the next instead of adding up. After a stall
/// longer than a frame (a slow load, a breakpoint) the schedule starts again from now rather than
/// running frames back to back to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// The instant to sleep until after a frame that ended at `now`; `now` itself when the loop is
    /// not held (`fps` ≤ 0) or the frame is already late.
    Clock::time_point Deadline(Clock::time_point now, int fps);
    /// Forgets the schedule (a new window, a test).
    void Reset() { fps_ = 0; }

private:
    Clock::time_point due_{};
    int fps_ = 0;
};

} // namespace engine
