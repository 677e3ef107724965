#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/RecastScratchArena.h"

#include <memory>
#include <string>
#include <vector>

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

/// Turns world-space triangles into Detour tile data with Recast: one tile for everything, built
/// whole each time. Scratch memory and triangle lists are kept from build to build.
/// Engine-internal; game code builds through NavMeshSurface or NavMesh::BuildNavMesh.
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

private:
    bool CheckSettings(const NavMeshBuildSettings& s);
    /// Keeps the usable triangles in `triangles_` and marks which are floors in `areas_`.
    void CollectTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                          const NavMeshBuildSettings& s);
    /// Drops downward faces that cannot change the result (see the .cpp).
    void CullIrrelevantDownwardFaces(const std::vector<Vector3>& vertices, const NavMeshBuildSettings& s);

    RecastScratchArena scratch_;
    std::vector<int> triangles_;
    std::vector<unsigned char> areas_;
    std::vector<float> normalY_; // per kept triangle, of the unit normal
    std::vector<char> keep_;
    std::string error_;
    int rejectedTriangles_ = 0;
};

} // namespace engine
