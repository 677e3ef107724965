#pragma once

#include "framework/events/EventCallback.h"
#include "framework/events/EventKey.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace floatfall {

/// A progress fill driven by an event: the number that travels with `eventDispatcher` becomes the
/// fill amount of the image on the same object. An event without a number leaves the fill as it is.
class ShowProcess : public engine::Behaviour {
public:
    tarvix::common::EventKey eventDispatcher = tarvix::common::EventKey::OnApplicationPause;
    /// The own image, looked up on start.
    engine::Ref<engine::Image> process;

    void Start() override;
    void OnDestroy() override;
    void Handle(const tarvix::common::EventPayload& data);
};

} // namespace floatfall
