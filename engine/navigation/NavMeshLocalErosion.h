#pragma once

struct rcCompactHeightfield;
class rcContext;

namespace engine {

/// Voxel columns [minX, maxX] x [minZ, maxZ] of a grid; empty while maxX < minX.
struct NavMeshColumnBox {
    int minX = 0, minZ = 0, maxX = -1, maxZ = -1;

    bool empty() const { return maxX < minX || maxZ < minZ; }
    void Add(int x, int z) {
        if (empty()) {
            minX = maxX = x;
            minZ = maxZ = z;
            return;
        }
        minX = x < minX ? x : minX;
        minZ = z < minZ ? z : minZ;
        maxX = x > maxX ? x : maxX;
        maxZ = z > maxZ ? z : maxZ;
    }
};

/// Recast's erosion of `field` by `radius` cells, worked out again only near the columns in
/// `changed`. `eroded` holds, per span, the eroded areas of the same field as it was before those
/// columns changed; on success it holds the eroded areas of `field` as it is, exactly as
/// rcErodeWalkableArea would give them (a span's outcome depends only on spans within `radius`
/// cells of it and their neighbours). `field` keeps its areas from before erosion.
/// Engine-internal; used by NavMeshBuilder only.
bool ErodeAround(rcContext& ctx, int radius, const rcCompactHeightfield& field,
                 const NavMeshColumnBox& changed, unsigned char* eroded);

} // namespace engine
