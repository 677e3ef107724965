/*
 * Turns each frame's real seconds into game time and a count of fixed steps, carrying the unused
 * remainder in accumulator_ over to the next frame.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(float unscaledSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::max(0.f, unscaledSeconds);
    unscaledTime_ += unscaledDeltaTime_;
    // The cap comes before the scale: with the defaults, a 1 s frame at scale 2 gives about 0.67
    // s, while unscaledTime_ gains the full second.
    deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    int steps = 0;
    // A small tolerance keeps 60 Hz frames from drifting a step against a 50 Hz physics clock.
    while (fixedDeltaTime_ > 0.f && accumulator_ + 1e-9 >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    return steps;
}

Time::Snapshot Time::Save() {
    // The two frame deltas are left out because BeginFrame computes them anew.
    return {time_, unscaledTime_, fixedTime_, accumulator_, timeScale_, fixedDeltaTime_, frameCount_};
}

void Time::Restore(const Snapshot& s) {
    time_ = s.time;
    unscaledTime_ = s.unscaledTime;
    fixedTime_ = s.fixedTime;
    accumulator_ = s.accumulator;
    timeScale_ = s.timeScale;
    fixedDeltaTime_ = s.fixedDeltaTime;
    frameCount_ = s.frameCount;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    time_ = unscaledTime_ = fixedTime_ = accumulator_ = 0.0;
    timeScale_ = 1.f;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

} // namespace engine
