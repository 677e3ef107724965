/*
 * Turns a bar round a ring from the clock alone: each fixed step works out the angle from absolute
 * game time, not from the previous pose, so rounding errors do not build up. Trigger entries go
 * into the counters shared through the context.
 */
#include "bench/ArenaWorkload/ArenaHazard.h"

#include "bench/ArenaWorkload/ArenaContext.h"
#include "bench/ArenaWorkload/ArenaLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace arena {

void ArenaHazard::Init(ArenaContext& context, engine::Rigidbody& body, float startDegrees) {
    context_ = &context;
    body_ = &body;
    startDegrees_ = startDegrees;
}

float ArenaHazard::AngleAt(double seconds) const {
    // Wrapped in double before narrowing to float: a bar starting at 240 degrees stands at 480
    // after 2 s, which becomes 120.
    return static_cast<float>(std::fmod(startDegrees_ + Layout::HazardTurnDegreesPerSecond * seconds, 360.0));
}

void ArenaHazard::FixedUpdate() {
    engine::Rigidbody* body = body_.get();
    if (!body) return;
    // The pose the bar reaches at the end of this step: the kinematic move sweeps it there.
    const float degrees =
        AngleAt(static_cast<double>(engine::Time::fixedTime()) + engine::Time::fixedDeltaTime());
    body->MovePosition(RingPoint(Layout::HazardRingRadius, degrees, Layout::HazardHeight));
    body->MoveRotation(RingRotation(degrees));
}

void ArenaHazard::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() == Layout::CharacterLayer) ++context_->counters.triggerEntries;
}

} // namespace arena
