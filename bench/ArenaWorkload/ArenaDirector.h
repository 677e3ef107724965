#pragma once

#include "engine/core/Component.h"

namespace arena {

class ArenaWorkload;

/// Removes the platform and rebuilds the mesh in the Update of the removal frame, as a level
/// script would when a platform sinks.
class ArenaDirector : public engine::Behaviour {
public:
    /// `workload` outlives the director.
    void Init(ArenaWorkload& workload, long long removalFrame);
    void Update() override;

private:
    ArenaWorkload* workload_ = nullptr;
    long long removalFrame_ = 0;
};

} // namespace arena
