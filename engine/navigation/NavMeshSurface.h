#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/physics/LayerMask.h"

#include <vector>

namespace engine {

/// Builds the navigation mesh at run time from the colliders of the active scene: every enabled,
/// non-trigger collider on an active object whose layer is in `layerMask`. Call BuildNavMesh
/// again after the level changed (a platform sank); agents stay on the new mesh where their ground
/// is still there. The mesh is removed when this surface is destroyed.
class NavMeshSurface : public Behaviour {
public:
    // Designer fields (see NavMeshBuildSettings for their meaning).
    LayerMask layerMask = ~0;
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;
    float agentSlope = 45.f;
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float minRegionArea = 2.f;
    /// Builds once in Start, for a level whose own code does not build it.
    bool buildOnStart = false;

    /// Collects the colliders and replaces the mesh. False (the old mesh stays, the reason is logged)
    /// when the build fails; no walkable collider gives an empty mesh and a warning.
    bool BuildNavMesh();
    /// Removes the mesh if this surface built it.
    void RemoveData();
    NavMeshBuildSettings settings() const;

    void Start() override;
    void OnDestroy() override;

private:
    // Kept between builds so a rebuild does not allocate.
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
