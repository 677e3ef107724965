/*
 * Turns the colliders of the active scene into one list of triangles and hands it to the shared
 * NavigationSystem, which builds the mesh and records this surface as its owner. The build runs
 * from Start when buildOnStart is set, or when other code calls BuildNavMesh. Destruction goes
 * through RemoveData, which asks the system who owns the mesh before it clears anything.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshSurface, "NavMeshSurface") {
    type.Field("layerMask", &NavMeshSurface::layerMask)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentClimb", &NavMeshSurface::agentClimb)
        .Field("agentSlope", &NavMeshSurface::agentSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("minRegionArea", &NavMeshSurface::minRegionArea)
        .Field("buildOnStart", &NavMeshSurface::buildOnStart);
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentSlope = agentSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.minRegionArea = minRegionArea;
    return s;
}

bool NavMeshSurface::BuildNavMesh() {
    // The colliders append to both buffers, so without this the triangles of the previous build
    // would go in again; clear keeps the capacity.
    vertices_.clear();
    indices_.clear();
    const Scene* active = &SceneManager::GetActiveScene();
    int used = 0;
    for (Collider* collider : FindObjectsOfType<Collider>()) {
        const GameObject& object = collider->gameObject();
        if (object.scene() != active || collider->isTrigger || !collider->enabled() ||
            !layerMask.Contains(object.layer()))
            continue;
        collider->AppendWorldTriangles(vertices_, indices_);
        ++used;
    }
    NavigationSystem& navigation = NavigationSystem::Get();
    if (!navigation.Build(vertices_, indices_, settings(), this)) return false;
    // A build that yields no polygons still counts as success: the system has already taken this
    // surface as owner, so the result stays true.
    if (!navigation.world().hasMesh())
        Log::Warning("NavMeshSurface on \"{}\": no walkable area among {} colliders; the mesh is empty",
                     gameObject().name(), used);
    return true;
}

void NavMeshSurface::Start() {
    if (buildOnStart) BuildNavMesh();
}

void NavMeshSurface::RemoveData() {
    NavigationSystem& navigation = NavigationSystem::Get();
    // A later build by another surface replaces the owner, and that mesh must outlive this
    // surface.
    if (navigation.owner() == this) navigation.Clear();
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}

} // namespace engine
