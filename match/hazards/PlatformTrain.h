#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshSurface.h"

#include <vector>

namespace floatfall {

/// Sends trains across the arena: from the match start, a copy of one of `traps` (picked at
/// random) every `timeMin`..`timeMax` seconds, the first at once, until the match is won or lost.
/// Trains already sent move on by themselves. Builds the arena's navigation mesh on start.
class PlatformTrain : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshSurface> navMeshBuilder;
    /// Shortest and longest pause between two trains, seconds of game time.
    float timeMin = 0.f;
    float timeMax = 0.f;
    /// The pause of the current cycle, seconds.
    float wait = 0.f;
    /// Train templates (inactive objects of the arena); each copy keeps its template's local pose.
    std::vector<engine::Ref<engine::GameObject>> traps;
    /// Parent of the copies.
    engine::Ref<engine::GameObject> parent;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void StartGame();
    void StopGame();

private:
    engine::Routine Run();
};

} // namespace floatfall
