#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshLocalErosion.h"
#include "engine/navigation/NavMeshSpanCache.h"
#include "engine/navigation/RecastScratchArena.h"

#include <memory>
#include <string>
#include <vector>

struct rcConfig;
struct rcCompactHeightfield;

namespace engine {

/// Detour tile data made by NavMeshBuilder, owned until handed to the live mesh.
struct NavMeshTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0;
    int polygonCount = 0;
};

/// Turns world-space triangles into Detour tile data with Recast: one tile for everything.
/// Scratch memory, triangle lists, the last build's voxel field (before and after erosion) and each
/// piece's own voxels are kept from build to build. When the geometry only lost pieces (a platform
/// sank), it stays on the kept voxel grid, the kept field loses what only those pieces made, and the
/// build goes on from there, eroding only around the change; the polygons are those a build from
/// nothing on that grid gives. Engine-internal; game code builds through NavMeshSurface or
/// NavMesh::BuildNavMesh.
class NavMeshBuilder {
public:
    /// Builds from `vertices` and `indices` (three per triangle; faces wound counter-clockwise seen
    /// from above are floors). No walkable area gives empty data and success. Returns false with
    /// `error()` set when the settings or the geometry cannot be built.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings, NavMeshTileData& out);
    const std::string& error() const { return error_; }
    /// Triangles skipped in the last build because their indices or coordinates were unusable.
    int rejectedTriangles() const { return rejectedTriangles_; }
    /// Whether the last build went on from the kept field instead of voxelising everything.
    bool reusedLastBuild() const { return reused_; }
    /// Drops what is kept of earlier builds (the next build starts from nothing).
    void Forget();

private:
    bool CheckSettings(const NavMeshBuildSettings& s);
    /// Keeps the usable triangles in `triangles_` and marks which are floors in `areas_`.
    void CollectTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                          const NavMeshBuildSettings& s);
    /// Drops downward faces that cannot change the result (see the .cpp).
    void CullIrrelevantDownwardFaces(const std::vector<Vector3>& vertices, const NavMeshBuildSettings& s);

    /// The field of `grid` from the groups, up to the compact heightfield (before erosion).
    bool BuildCompact(rcContext& ctx, const rcConfig& cfg, const NavMeshGrid& grid,
                      const std::vector<Vector3>& vertices, rcCompactHeightfield& compact);
    /// The kept field less the columns only vanished groups filled; false when the geometry did
    /// more than lose pieces (or the grid or agent changed), and a whole build is needed.
    bool ReuseKept(rcContext& ctx, const rcConfig& cfg, const std::vector<Vector3>& vertices,
                   rcCompactHeightfield& compact);
    void Keep(const rcCompactHeightfield& compact, const NavMeshGrid& grid, const rcConfig& cfg);
    /// Recast's erosion of `compact`; after a rebuild from the kept field, only around the dropped
    /// spans, starting from the last build's eroded areas. Keeps the outcome for the next rebuild.
    bool Erode(rcContext& ctx, int radius, rcCompactHeightfield& compact);
    void KeepGroups();

    /// The compact heightfield of the last build before erosion, and what it was built from.
    struct KeptField {
        bool valid = false;
        NavMeshGrid grid;
        int walkableHeight = 0, walkableClimb = 0;
        float compactBmax[3] = {0.f, 0.f, 0.f};
        std::vector<std::uint64_t> groups;
        std::vector<std::uint32_t> cells; // rcCompactCell bits
        std::vector<std::uint64_t> spans; // rcCompactSpan bits
        std::vector<unsigned char> areas;
        int spanCount = 0;
        /// The same spans' areas after erosion by `walkableRadius`, once that has run.
        bool erodedValid = false;
        int walkableRadius = 0;
        std::vector<unsigned char> eroded;
    };

    RecastScratchArena scratch_;
    NavMeshSpanCache spanCache_;
    KeptField kept_;
    std::vector<unsigned char> columnState_; // per column while reusing: 0 untouched, 1 vanished, 2 shared
    std::vector<int> touchedColumns_;
    std::vector<int> replaced_; // columns whose one span the remaining pieces make otherwise
    NavMeshColumnBox dropped_;  // columns of the spans the last rebuild dropped or replaced
    bool reused_ = false;
    std::vector<int> triangles_;
    std::vector<unsigned char> areas_;
    std::vector<float> normalY_; // per kept triangle, of the unit normal
    std::vector<char> keep_;
    std::vector<Vector3> floorBoxes_; // lowest and highest corner of each floor triangle, in turn
    std::string error_;
    int rejectedTriangles_ = 0;
};

} // namespace engine
