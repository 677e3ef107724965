#include "engine/navigation/NavMeshLocalErosion.h"

#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};

NavMeshColumnBox Grown(const NavMeshColumnBox& box, int by, int width, int height) {
    return {std::max(box.minX - by, 0), std::max(box.minZ - by, 0), std::min(box.maxX + by, width - 1),
            std::min(box.maxZ + by, height - 1)};
}

} // namespace

bool ErodeAround(rcContext& ctx, int radius, const rcCompactHeightfield& field,
                 const NavMeshColumnBox& changed, unsigned char* eroded) {
    if (changed.empty()) return true;
    // A span's distance to the nearest edge counts only below 2 * radius, which takes fewer than
    // `radius` steps, and whether a span is an edge depends on its neighbours, whose edges a changed
    // span changes too. So spans more than `radius` columns from a changed one keep their outcome,
    // and a copy of the field reaching `radius` columns beyond the spans worked out gives them
    // exactly: the copy's own cut edges are too far to count. Both reaches get a column to spare.
    const int reach = radius + 1;
    const NavMeshColumnBox inner = Grown(changed, reach, field.width, field.height);
    const NavMeshColumnBox outer = Grown(inner, reach, field.width, field.height);
    const int width = outer.maxX - outer.minX + 1;
    const int height = outer.maxZ - outer.minZ + 1;
    int spans = 0;
    for (int z = outer.minZ; z <= outer.maxZ; ++z)
        for (int x = outer.minX; x <= outer.maxX; ++x)
            spans += static_cast<int>(field.cells[x + z * field.width].count);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> part(rcAllocCompactHeightfield());
    if (!part) return false;
    part->width = width;
    part->height = height;
    part->spanCount = spans;
    part->cells = static_cast<rcCompactCell*>(
        rcAlloc(sizeof(rcCompactCell) * static_cast<std::size_t>(width) * height, RC_ALLOC_TEMP));
    part->spans =
        static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * std::max(spans, 1), RC_ALLOC_TEMP));
    part->areas = static_cast<unsigned char*>(rcAlloc(std::max(spans, 1), RC_ALLOC_TEMP));
    if (!part->cells || !part->spans || !part->areas) return false;
    unsigned int next = 0;
    for (int z = outer.minZ; z <= outer.maxZ; ++z)
        for (int x = outer.minX; x <= outer.maxX; ++x) {
            const rcCompactCell& cell = field.cells[x + z * field.width];
            rcCompactCell& copy = part->cells[(x - outer.minX) + (z - outer.minZ) * width];
            copy.index = next;
            copy.count = cell.count;
            for (unsigned int i = cell.index, end = cell.index + cell.count; i < end; ++i, ++next) {
                rcCompactSpan& span = part->spans[next];
                span = field.spans[i];
                part->areas[next] = field.areas[i];
                for (int dir = 0; dir < 4; ++dir) {
                    const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
                    if (nx < outer.minX || nx > outer.maxX || nz < outer.minZ || nz > outer.maxZ)
                        rcSetCon(span, dir, RC_NOT_CONNECTED);
                }
            }
        }
    if (!rcErodeWalkableArea(&ctx, radius, *part)) return false;
    for (int z = inner.minZ; z <= inner.maxZ; ++z)
        for (int x = inner.minX; x <= inner.maxX; ++x) {
            const rcCompactCell& cell = field.cells[x + z * field.width];
            const rcCompactCell& copy = part->cells[(x - outer.minX) + (z - outer.minZ) * width];
            std::copy_n(part->areas + copy.index, cell.count, eroded + cell.index);
        }
    return true;
}

} // namespace engine
