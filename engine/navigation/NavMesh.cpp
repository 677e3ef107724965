/*
 * Static front door to the one NavigationSystem: each call fetches the instance afresh and keeps
 * no state here. Calls that change the mesh go to the system itself, while queries go straight to
 * its `world()`.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMesh::BuildNavMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                           const NavMeshBuildSettings& settings) {
    return NavigationSystem::Get().Build(vertices, indices, settings, nullptr);
}

// Cleared through the system, not `world()`, because agents standing on the mesh must lose their
// place too.
void NavMesh::RemoveAllNavMeshData() {
    NavigationSystem::Get().Clear();
}

void NavMesh::ForgetHistory() {
    NavigationSystem::Get().ForgetHistory();
}

bool NavMesh::hasNavMesh() {
    return NavigationSystem::Get().world().hasMesh();
}

// Triangulations and path corners are plain copies that don't follow a rebuild; a changed number
// tells their holder to fetch them again.
unsigned NavMesh::Version() {
    return NavigationSystem::Get().world().version();
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    return NavigationSystem::Get().world().Triangulation();
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    return NavigationSystem::Get().world().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    return NavigationSystem::Get().world().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask) {
    return NavigationSystem::Get().world().Raycast(sourcePosition, targetPosition, hit, areaMask);
}

} // namespace engine
