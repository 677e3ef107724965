#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace floatfall {

/// Moves its rectangle down, no further than needed, while `above` is shown, so that the two never
/// overlap (the leaderboard under the waiting-room text); back in its designed place otherwise.
/// Content: {"$type": "StayBelow", "above": {"ref": ..., "component": "RectTransform"}, "gap": 10}.
class StayBelow : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> above;
    /// Canvas units kept between the two.
    float gap = 0.f;

    void Awake() override;
    void Update() override;

private:
    engine::Vector2 designedPosition_{0.f};
    float lowered_ = 0.f; // canvas units
};

} // namespace floatfall
