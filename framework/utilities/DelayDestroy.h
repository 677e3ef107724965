#pragma once

#include "engine/core/Component.h"

namespace tarvix::common {

/// Removes its own object `time` seconds (game time) after it starts: effects that clean up
/// after themselves.
class DelayDestroy : public engine::Behaviour {
public:
    float time = 5.f;

    void Start() override;
};

} // namespace tarvix::common
