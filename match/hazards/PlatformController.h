#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshSurface.h"

#include <vector>

namespace floatfall {

/// Sinks the arena's platforms one after another from the match start: each waits `timeOffset`
/// seconds, shakes for `timePre`, then sinks, loses its collider (characters with no other ground
/// under them fall) and half a second later is gone and the navigation mesh is rebuilt without it.
/// The win or the loss stops it wherever it is. Builds the navigation mesh on start.
class PlatformController : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshSurface> navMeshBuilder;
    /// The platforms that sink, in sinking order.
    std::vector<engine::Ref<engine::GameObject>> platforms;
    /// Seconds of game time before each platform starts to shake.
    float timeOffset = 10.f;
    /// Seconds of shaking before it sinks.
    float timePre = 2.f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void StartGame();
    void StopGame();

private:
    engine::Routine Run();
    /// Every character without ground beneath it any more loses its agent and falls.
    static void CheckCharactersOnGround();
};

} // namespace floatfall
