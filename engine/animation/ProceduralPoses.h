#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/SkinPose.h"

namespace engine {

/// The skin pose of `pose` at `progress` through it: [0, 1) of one cycle for looping motions,
/// [0, 1] of the whole motion for one-shots. Cycles repeat seamlessly and one-shots begin and end
/// at rest. `selector` in [0, 1] picks the variant: it blends the two idles and chooses one of
/// three dances. Offsets are sized for a skin about one unit tall.
SkinPose ProceduralPose(AnimatorPose pose, float progress, float selector);

/// Which of the three dances a selector value picks (0, 1 or 2).
int DanceVariant(float selector);

} // namespace engine
