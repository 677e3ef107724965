#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <string>
#include <vector>

namespace engine {

/// The mesh as plain triangles, welded within the mesh: for drawing and for picking points.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices; ///< three per triangle, into vertices
    std::vector<int> areas;   ///< one per triangle: the area index (0 is "walkable")
};

/// Result of a nearest-point or ray query on the mesh.
struct NavMeshHit {
    Vector3 position{0.f}; ///< world space, on the mesh
    Vector3 normal{0.f};   ///< surface normal (SamplePosition) or the wall's normal (Raycast)
    float distance = INFINITY;
    int mask = 0; ///< area bit of the polygon hit
    bool hit = false;
};

enum class NavMeshPathStatus {
    PathComplete, ///< the corners end at the target
    PathPartial,  ///< the target cannot be reached; the corners end at the closest reachable point
    PathInvalid,  ///< no path: start or target is not near the mesh
};

/// A path as the corners an agent walks through, first corner at the start.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

/// The one navigation mesh of the running game and the queries on it. Built by NavMeshSurface
/// (from the scene's colliders) or from raw triangles; rebuilding keeps agents on it where the
/// ground is still there.
class NavMesh {
public:
    /// Area mask with every area.
    static constexpr int AllAreas = -1;

    /// Replaces the mesh with one built from world-space triangles (three indices each; floors
    /// wound counter-clockwise seen from above). Geometry with no walkable area gives an empty mesh.
    /// On failure the old mesh stays, the reason is logged and false is returned.
    static bool BuildNavMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                             const NavMeshBuildSettings& settings);
    /// Removes the mesh; agents then report that they are not on it.
    static void RemoveAllNavMeshData();
    /// Between scenes: a fresh mesh and crowd, so the next scene's agents do not depend on what came
    /// before (NavigationSystem::ForgetHistory).
    static void ForgetHistory();
    /// True when a mesh with at least one polygon is in place.
    static bool hasNavMesh();
    /// Bumped by every build and removal.
    static unsigned Version();

    /// Every mesh triangle with welded vertices (empty without a mesh).
    static NavMeshTriangulation CalculateTriangulation();
    /// The mesh point nearest to `sourcePosition` no further than `maxDistance` (a sphere), on an
    /// area in `areaMask`. False (and `hit.hit` false) when there is none.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    /// The corners from `sourcePosition` to `targetPosition` over areas in `areaMask`. Both ends are
    /// projected onto the mesh from up to 1 m sideways and 2 m up or down. True for complete and
    /// partial paths (see `path.status`); false and PathInvalid when an end is off the mesh.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    /// Walks the mesh surface in a straight line towards `targetPosition`. True when an edge stops
    /// it first; `hit` then holds the stop point, the edge's normal and the distance walked.
    /// False when the target is reached (`hit` at the target) or the source is off the mesh.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);
};

} // namespace engine
