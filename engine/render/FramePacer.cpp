#include "engine/render/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::Deadline(Clock::time_point now, int fps) {
    if (fps <= 0) {
        fps_ = 0;
        return now;
    }
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (fps != fps_ || now - due_ > frame) {
        // The first frame, a new rate or a stall: this frame counts as on time.
        fps_ = fps;
        due_ = now + frame;
        return now;
    }
    const Clock::time_point deadline = due_;
    due_ += frame;
    return deadline > now ? deadline : now;
}

} // namespace engine
