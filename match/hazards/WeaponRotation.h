#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// A blade turning about the world's vertical axis from the match start. It stands still once the
/// match is won and stops for good when the match is lost with at most one character left.
class WeaponRotation : public engine::Behaviour {
public:
    /// Degrees per second about the world vertical axis.
    float speed = 0.f;

    void OnEnable() override;
    void OnDisable() override;
    void StartGame();

private:
    engine::Routine Run();
};

} // namespace floatfall
