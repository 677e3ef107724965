/*
 * Triggers the workload's platform removal from within the engine's update when the frame counter
 * equals the frame given to Init beforehand.
 */
#include "bench/ArenaWorkload/ArenaDirector.h"

#include "bench/ArenaWorkload/ArenaWorkload.h"
#include "engine/core/Time.h"

namespace arena {

void ArenaDirector::Init(ArenaWorkload& workload, long long removalFrame) {
    workload_ = &workload;
    removalFrame_ = removalFrame;
}

void ArenaDirector::Update() {
    if (engine::Time::frameCount() == removalFrame_) workload_->RemovePlatformAndRebuild();
}

} // namespace arena
