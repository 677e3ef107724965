#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace floatfall {

/// Slides its object along the parent's negative x axis once per physics step, from `maxX` down to
/// `minX`, then starts over at `maxX` (or removes the object when `destroy` is set). It moves as
/// soon as the object is active, whatever the match is doing: trains and conveyor props.
class ObjectMove : public engine::Behaviour {
public:
    /// Local x at which a run ends.
    float minX = 0.f;
    /// Local x at which a run starts again.
    float maxX = 0.f;
    /// Units per second towards negative local x.
    float moveSpeed = 0.f;
    /// Remove the object at the end of a run instead of wrapping.
    bool destroy = false;
    /// Displacement per physics step, fixed on start from the step length then in force.
    engine::Vector3 offset{0.f};

    void Start() override;
    void FixedUpdate() override;
};

} // namespace floatfall
