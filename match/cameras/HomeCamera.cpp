/*
 * Moves the camera between two local heights when the shop opens or closes. While enabled it
 * listens for OPEN_SHOP and CLOSE_SHOP, and both handlers go through SlideTo, which replaces a
 * running slide.
 */
#include "match/cameras/HomeCamera.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_TYPE(floatfall::HomeCamera, "HomeCamera") {
    type.Field("close", &floatfall::HomeCamera::close)
        .Field("open", &floatfall::HomeCamera::open)
        .Field("time", &floatfall::HomeCamera::time);
}

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

void HomeCamera::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::OPEN_SHOP, this, &HomeCamera::OnOpen);
    EventDispatcher::Instance().AddListener(EventKey::CLOSE_SHOP, this, &HomeCamera::OnClose);
}

// Mirrors OnEnable pair for pair, so a disabled camera gets no shop events and enabling it again
// does not register it twice.
void HomeCamera::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::OPEN_SHOP, this, &HomeCamera::OnOpen);
    EventDispatcher::Instance().RemoveListener(EventKey::CLOSE_SHOP, this, &HomeCamera::OnClose);
}

void HomeCamera::OnOpen() {
    SlideTo(open);
}

void HomeCamera::OnClose() {
    SlideTo(close);
}

void HomeCamera::SlideTo(float height) {
    // Two slides on one transform would fight over its height; the newest wins.
    engine::Tweens::Kill(transform());
    // Only the y coordinate is tweened, from the current height, so a reversal halfway does not
    // jump.
    engine::Tweens::LocalMoveY(transform(), height, time);
}

} // namespace floatfall
