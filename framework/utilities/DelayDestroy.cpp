/*
 * Schedules the owning object's destruction once, in Start, so changing `time` afterwards does not
 * move the moment.
 */
#include "framework/utilities/DelayDestroy.h"

#include "engine/core/Destroy.h"
#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(DelayDestroy, "DelayDestroy") {
    type.Field("time", &DelayDestroy::time);
}

void DelayDestroy::Start() {
    engine::Destroy(&gameObject(), time);
}

} // namespace tarvix::common
