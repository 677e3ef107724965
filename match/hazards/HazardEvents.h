#pragma once

#include "framework/events/EventDispatcher.h"

namespace floatfall {

/// The match phases a sinking or train-sending arena follows: StartGame on the match start,
/// StopGame on the win and on the loss.
struct HazardEvents {
    template <class T> static void Subscribe(T& hazard) {
        auto& hub = tarvix::common::EventDispatcher::Instance();
        hub.AddListener(tarvix::common::EventKey::MANAGER_STARTGAME, &hazard, &T::StartGame);
        hub.AddListener(tarvix::common::EventKey::MANAGER_WIN, &hazard, &T::StopGame);
        hub.AddListener(tarvix::common::EventKey::MANAGER_LOSE, &hazard, &T::StopGame);
    }
    template <class T> static void Unsubscribe(T& hazard) {
        auto& hub = tarvix::common::EventDispatcher::Instance();
        hub.RemoveListener(tarvix::common::EventKey::MANAGER_STARTGAME, &hazard, &T::StartGame);
        hub.RemoveListener(tarvix::common::EventKey::MANAGER_WIN, &hazard, &T::StopGame);
        hub.RemoveListener(tarvix::common::EventKey::MANAGER_LOSE, &hazard, &T::StopGame);
    }
};

} // namespace floatfall
