#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/navigation/AgentCrowd.h"
#include "engine/navigation/NavMeshWorld.h"

#include <utility>
#include <vector>

namespace engine {

class DebugCanvas;
class NavMeshAgent;
class NavMeshSurface;

/// Owns the navigation mesh and the agent crowd, and steps the agents once per frame at the start
/// of the frame (BeginFrame: before the fixed steps, Update and routines, so every callback of a
/// frame sees the same agent positions). Joins the engine on first use; Engine::Reset drops the
/// mesh and every agent. Engine-internal; game code uses NavMesh, NavMeshSurface and NavMeshAgent.
class NavigationSystem final : public EngineSystem {
public:
    /// BeginFrame order among the engine's systems: after input.
    static constexpr int Order = 300;

    static NavigationSystem& Get();

    NavMeshWorld& world() { return world_; }
    AgentCrowd& crowd() { return crowd_; }

    /// Builds the mesh and places every enabled agent on it again. `owner` is the surface that
    /// asked (null for raw triangles); the mesh goes when that surface is destroyed.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings, const NavMeshSurface* owner);
    void Clear();
    /// The surface whose build is in place, if any.
    const NavMeshSurface* owner() const;

    /// Enabled agents join and leave here (OnEnable / OnDisable, which also runs before destruction).
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    /// A free crowd slot for an agent of `radius`; a bigger crowd re-adds the others first.
    void ReserveSlot(float radius);

    /// Between scenes (no agent, no surface): a fresh mesh and crowd, as after a restart, so that
    /// what a scene's agents do never depends on the scenes before it (a recorded match plays the
    /// same in a fresh process). Does nothing while an agent or a surface is there.
    void ForgetHistory();

    void BeginFrame() override;
    void OnReset() override;

    /// The navigation panel of the F1 overlay: the mesh's triangles and each agent's path corners.
    void DrawDebug(DebugCanvas& canvas);

private:
    NavigationSystem() = default;
    /// Every enabled agent off the crowd, then placed again where it stands.
    void PlaceAll();
    /// Which agents steer around others this step (see the .cpp), into `avoiding_`.
    void DecideAvoidance();

    NavMeshWorld world_;
    AgentCrowd crowd_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<char> avoiding_;                             // per agent, parallel to agents_
    std::vector<std::pair<NavMeshAgent*, Vector3>> placing_; // kept for the next rebuild
    Ref<const NavMeshSurface> owner_;
    bool joined_ = false;
};

} // namespace engine
