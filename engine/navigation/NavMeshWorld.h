#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The live Detour mesh and the queries on it. Engine-internal (it includes Detour); game code
/// uses NavMesh.
///
/// The mesh object is made once and holds a single tile that covers the whole world; a build
/// swaps that tile. Pointers to the mesh (the crowd's, the query's) therefore stay valid across
/// rebuilds, while every polygon reference of the old tile stops resolving (its salt changes),
/// which is how agents notice that they must be placed again.
class NavMeshWorld {
public:
    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    /// Builds and swaps in a new tile; on failure the old one stays and `error` says why.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings, std::string& error);
    void Clear();
    /// A new, empty mesh, as the first one was (polygon references start over).
    void Restart();
    bool hasMesh() const { return polygonCount_ > 0; }
    int polygonCount() const { return polygonCount_; }
    unsigned version() const { return version_; }

    const NavMeshBuilder& builder() const { return builder_; }
    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() { return *query_; }
    /// Polygon flags are area bits; the mask picks the areas a query may use.
    static dtQueryFilter FilterFor(int areaMask);

    /// The polygon nearest to `point` within the box of `halfExtents`, and the nearest point on it;
    /// 0 when there is none.
    dtPolyRef FindNearest(const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                          Vector3& nearest) const;
    /// Height of the mesh surface under `point` on polygon `ref`; `point.y` when not over it.
    float SurfaceHeight(dtPolyRef ref, const Vector3& point) const;

    const NavMeshTriangulation& Triangulation();
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const;

    /// Straight corners along `polys` from `start` to `end` into `corners`; returns the path length.
    float StraightPath(const Vector3& start, const Vector3& end, const dtPolyRef* polys, int polyCount,
                       std::vector<Vector3>* corners);

private:
    void SetUp();
    void SwapTile(NavMeshTileData tile);

    NavMeshBuilder builder_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    dtTileRef tile_ = 0;
    int polygonCount_ = 0;
    unsigned version_ = 0;

    NavMeshTriangulation triangulation_;
    unsigned triangulationVersion_ = ~0u;

    // Reused by path queries.
    std::vector<dtPolyRef> pathPolys_;
    std::vector<float> straightPoints_;
};

} // namespace engine
