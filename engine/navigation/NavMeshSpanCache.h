#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class rcContext;
struct rcHeightfield;

namespace engine {

/// The voxel grid a build rasterises into.
struct NavMeshGrid {
    float bmin[3] = {0.f, 0.f, 0.f};
    float bmax[3] = {0.f, 0.f, 0.f};
    float cs = 0.f;
    float ch = 0.f;
    int width = 0;
    int height = 0;
    int climb = 0; ///< spans whose tops are this many cells apart merge their areas

    /// Same cells: a group's spans on one grid are its spans on the other.
    bool SameCells(const NavMeshGrid& o) const {
        return bmin[0] == o.bmin[0] && bmin[1] == o.bmin[1] && bmin[2] == o.bmin[2] && cs == o.cs &&
               ch == o.ch && climb == o.climb;
    }
};

/// The pieces of the geometry and, once asked for, the voxel spans each rasterises to, kept from
/// build to build: a rebuild finds which pieces vanished (a platform sank) and which voxel columns
/// only they filled. A piece ("group") is a run of consecutive triangles joined by shared
/// vertices, which is one collider as a rule. Engine-internal; used by NavMeshBuilder only.
class NavMeshSpanCache {
public:
    struct Span {
        std::uint16_t x, z, smin, smax;
        std::uint8_t area;
    };
    struct Group {
        std::uint64_t id = 0; ///< the same for the same triangles on the same grid
        std::uint64_t hash = 0;
        std::vector<float> corners; ///< three per triangle
        std::vector<unsigned char> areas;
        bool rasterised = false;
        std::vector<Span> spans;                      ///< merged within the group, by column
        int minX = 0, minZ = 0, maxX = -1, maxZ = -1; ///< the columns its triangles can reach
        unsigned lastBuild = 0;
    };

    /// Splits `triangles` (with their `areas`) into groups on `grid`, finding those seen in the
    /// last build; the groups of the last build stay until the next Update.
    void Update(const NavMeshGrid& grid, const std::vector<Vector3>& vertices,
                const std::vector<int>& triangles, const std::vector<unsigned char>& areas);
    /// This build's groups, in triangle order.
    const std::vector<Group*>& groups() const { return current_; }
    /// A group of this or the last build by id; null when there is none.
    Group* Find(std::uint64_t id) const;
    /// Rasterises `group` alone, once. `scratch` is an empty heightfield of the grid and is left
    /// empty. False when Recast fails.
    bool Rasterise(rcContext& ctx, Group& group, rcHeightfield& scratch);
    void Clear();

private:
    void SplitIntoRuns(const std::vector<int>& triangles, int vertexCount);

    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<Group*> current_;
    std::vector<std::pair<int, int>> runs_; // [first, end) triangle of each group
    std::vector<int> parent_;               // union-find over vertices
    std::vector<int> cornerIndices_;        // 0, 1, 2, ... for rasterising a group's own corners
    NavMeshGrid grid_;
    unsigned build_ = 0;
    std::uint64_t nextId_ = 1;
    Group probe_;
};

} // namespace engine
