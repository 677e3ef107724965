#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace floatfall {

/// A sweeping saw: once the match starts it travels around the closed path `targets` (corners in
/// its parent's space, visited in order and then from the first again) and spins `main` about its z
/// axis, one way while heading towards smaller x and the other way towards larger x. It never stops
/// by itself: the saw keeps sweeping after a win or a loss.
class WeaponSquareMove : public engine::Behaviour {
public:
    /// The part that spins (the blade).
    engine::Ref<engine::GameObject> main;
    /// Degrees per second about main's z axis, turned into a per-frame step once, from the first
    /// frame after the start (a long first frame spins faster for the whole match).
    float rotationSpeed = 0.f;
    /// Units per second along the path.
    float moveSpeed = 0.f;
    std::vector<engine::Vector3> targets;

    void OnEnable() override;
    void OnDisable() override;

    void StartGame();
    /// Stops the sweep where it is.
    void StopGame();

    /// The corner being travelled to (index into `targets`).
    int TargetIndex() const { return index_; }

private:
    engine::Routine Run();

    int index_ = 0;
};

} // namespace floatfall
