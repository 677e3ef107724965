#pragma once

#include "bench/ArenaWorkload/ArenaCounters.h"
#include "bench/ArenaWorkload/NavTargetPicker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace arena {

class ArenaCharacter;

/// What the scene's components share: the counters, the targets on the mesh, the platforms and
/// the characters. Owned by the workload, which outlives every component that points at it.
struct ArenaContext {
    ArenaCounters counters;
    NavTargetPicker targets;
    std::vector<engine::Ref<engine::GameObject>> platforms; ///< by index; null once removed
    std::vector<engine::Ref<ArenaCharacter>> characters;

    /// A character's centre: a random platform still there, a uniform offset in its frame, at spawn
    /// height; drawn again (a bounded number of times) while closer than the spacing to a point of
    /// `taken`, horizontally. The origin at spawn height when no platform is left.
    engine::Vector3 DrawSpawn(const std::vector<engine::Vector3>& taken) const;
};

} // namespace arena
