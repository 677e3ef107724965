#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace floatfall {

/// Keeps a screen's rectangle clear of the advertisement banner at the bottom of the screen, the
/// way a phone's safe area keeps it clear of the notch: while a banner is shown, the rectangle's
/// bottom edge rises by as much of the banner's height (in canvas units, which depend on the
/// window's shape) as the design does not already leave free. The top edge stays where it is.
/// Content: {"$type": "BannerInset", "clearance": 150}.
class BannerInset : public engine::Behaviour {
public:
    /// Canvas units the design leaves empty under its lowest control, less the gap it keeps from
    /// the banner.
    float clearance = 0.f;

    void Awake() override;
    /// Before the frame's layout and pointer events, so that no tap lands on the old place.
    void Update() override;

    /// Canvas units the bottom edge is raised by now.
    float raised() const { return raised_; }

private:
    engine::Vector2 designedPosition_{0.f};
    engine::Vector2 designedSize_{0.f};
    float raised_ = 0.f;
};

} // namespace floatfall
