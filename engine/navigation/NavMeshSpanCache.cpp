/*
 * Each Update cuts the triangles into runs, looks every run up among the groups kept from the last
 * build, and makes a new group, as yet without spans, for a run it cannot find. Rasterise then
 * fills a group's spans on demand, so a group that is found again keeps the spans it already has.
 * Both work on the grid stored by the latest Update, which therefore has to come first.
 */
#include "engine/navigation/NavMeshSpanCache.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace engine {

namespace {

// Follows parents up to the vertex that is its own parent, pointing each visited vertex at its
// grandparent on the way. With the chain 3, 2, 1, 0, a call for 3 leaves 3 hanging from 1, so
// later walks are shorter.
int Root(std::vector<int>& parent, int v) {
    while (parent[v] != v)
        v = parent[v] = parent[parent[v]];
    return v;
}

std::uint64_t Hash(const std::vector<float>& corners, const std::vector<unsigned char>& areas) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(corners.data(), corners.size() * sizeof(float));
    mix(areas.data(), areas.size());
    return h;
}

// Rounds down and clamps into the grid: value 2.7 with origin 1 and cell size 0.5 gives 3.4, so
// cell 3. Needs at least one cell.
int CellIndex(float value, float origin, float cellSize, int cells) {
    return std::clamp(static_cast<int>(std::floor((value - origin) / cellSize)), 0, cells - 1);
}

} // namespace

// All unions are done before any run is cut, because a late triangle can still join two earlier
// pieces. Vertices join by index, not by position. A piece interrupted by another is split: roots
// A A B A give the runs [0,2), [2,3) and [3,4).
void NavMeshSpanCache::SplitIntoRuns(const std::vector<int>& triangles, int vertexCount) {
    parent_.resize(static_cast<std::size_t>(vertexCount));
    std::iota(parent_.begin(), parent_.end(), 0);
    const int count = static_cast<int>(triangles.size() / 3);
    for (int t = 0; t < count; ++t) {
        const int a = Root(parent_, triangles[t * 3]);
        for (int k = 1; k < 3; ++k)
            if (const int b = Root(parent_, triangles[t * 3 + k]); b != a) parent_[b] = a;
    }
    runs_.clear();
    int previous = -1;
    for (int t = 0; t < count; ++t) {
        const int root = Root(parent_, triangles[t * 3]);
        if (t == 0 || root != previous) runs_.emplace_back(t, t);
        runs_.back().second = t + 1;
        previous = root;
    }
}

void NavMeshSpanCache::Update(const NavMeshGrid& grid, const std::vector<Vector3>& vertices,
                              const std::vector<int>& triangles, const std::vector<unsigned char>& areas) {
    ++build_;
    // Spans are stored in cell units, so they mean nothing on other cells. This has to compare
    // with the old grid before it is overwritten.
    if (!grid.SameCells(grid_)) groups_.clear();
    grid_ = grid;
    // The last build's groups stay: a rebuild compares itself with them.
    std::erase_if(groups_, [this](const std::unique_ptr<Group>& g) { return g->lastBuild + 1 < build_; });
    SplitIntoRuns(triangles, static_cast<int>(vertices.size()));
    current_.clear();
    std::size_t cursor = 0;
    for (const auto& [first, end] : runs_) {
        probe_.corners.clear();
        probe_.areas.assign(areas.begin() + first, areas.begin() + end);
        for (int t = first; t < end; ++t)
            for (int k = 0; k < 3; ++k) {
                // Coordinates identify a piece, not indices, so it is still found when vertices
                // are renumbered.
                const Vector3& p = vertices[triangles[t * 3 + k]];
                probe_.corners.insert(probe_.corners.end(), {p.x, p.y, p.z});
            }
        const std::uint64_t hash = Hash(probe_.corners, probe_.areas);
        // The same triangles twice in one build are two groups.
        auto same = [&](const std::unique_ptr<Group>& g) {
            // The hash only rejects quickly; the full comparison decides, so a collision cannot
            // hand over another piece's spans.
            return g->lastBuild != build_ && g->hash == hash && g->corners == probe_.corners &&
                   g->areas == probe_.areas;
        };
        // Pieces come in the order of the last build, so the search starts after the last one found.
        auto found = std::find_if(groups_.begin() + static_cast<std::ptrdiff_t>(cursor), groups_.end(), same);
        // Groups before the cursor are still candidates when pieces come in a different order.
        if (found == groups_.end()) found = std::find_if(groups_.begin(), groups_.end(), same);
        if (found != groups_.end()) {
            (*found)->lastBuild = build_;
            current_.push_back(found->get());
            cursor = static_cast<std::size_t>(found - groups_.begin()) + 1;
            continue;
        }
        auto group = std::make_unique<Group>();
        group->id = nextId_++;
        group->hash = hash;
        group->lastBuild = build_;
        group->corners = probe_.corners;
        group->areas = probe_.areas;
        // Every column the triangles can reach, one more on each side for rounding.
        float lo[3], hi[3];
        rcVcopy(lo, &group->corners[0]);
        rcVcopy(hi, &group->corners[0]);
        for (std::size_t i = 0; i < group->corners.size(); i += 3) {
            rcVmin(lo, &group->corners[i]);
            rcVmax(hi, &group->corners[i]);
        }
        // Corners in cells 4 to 9 give columns 3 to 10, cut off at the grid's border.
        group->minX = std::max(CellIndex(lo[0], grid.bmin[0], grid.cs, grid.width) - 1, 0);
        group->minZ = std::max(CellIndex(lo[2], grid.bmin[2], grid.cs, grid.height) - 1, 0);
        group->maxX = std::min(CellIndex(hi[0], grid.bmin[0], grid.cs, grid.width) + 1, grid.width - 1);
        group->maxZ = std::min(CellIndex(hi[2], grid.bmin[2], grid.cs, grid.height) + 1, grid.height - 1);
        // The raw pointer stays good when `groups_` grows, since each group has its own
        // allocation.
        current_.push_back(group.get());
        groups_.push_back(std::move(group));
    }
}

bool NavMeshSpanCache::Rasterise(rcContext& ctx, Group& group, rcHeightfield& scratch) {
    if (group.rasterised) return true;
    // The group's own corners: the very triangles it was made of, in their order.
    const int count = static_cast<int>(group.areas.size());
    // The list only ever grows; its start serves any smaller group.
    if (static_cast<int>(cornerIndices_.size()) < count * 3) {
        cornerIndices_.resize(static_cast<std::size_t>(count) * 3);
        std::iota(cornerIndices_.begin(), cornerIndices_.end(), 0);
    }
    if (!rcRasterizeTriangles(&ctx, group.corners.data(), count * 3, cornerIndices_.data(),
                              group.areas.data(), count, scratch, grid_.climb))
        return false;
    group.spans.clear();
    // Only the group's box is emptied, so it must cover every column Recast filled, or leftover
    // spans would merge into the next group.
    for (int z = group.minZ; z <= group.maxZ; ++z)
        for (int x = group.minX; x <= group.maxX; ++x) {
            rcSpan*& column = scratch.spans[x + z * grid_.width];
            if (!column) continue;
            rcSpan* last = column;
            // `last` ends on the column's top span, where the free list is attached.
            for (rcSpan* s = column; s; last = s, s = s->next)
                group.spans.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(z),
                                       static_cast<std::uint16_t>(s->smin),
                                       static_cast<std::uint16_t>(s->smax),
                                       static_cast<std::uint8_t>(s->area)});
            // Back to the heightfield's free list, as Recast frees spans itself.
            last->next = scratch.freelist;
            scratch.freelist = column;
            column = nullptr;
        }
    group.rasterised = true;
    return true;
}

// The id counter runs on, so an id from before never matches a later group. Pointers from
// `groups()` are dead after this.
void NavMeshSpanCache::Clear() {
    groups_.clear();
    current_.clear();
}

// Searches the owned groups rather than `current_`, so pieces that vanished in this build are
// found too.
NavMeshSpanCache::Group* NavMeshSpanCache::Find(std::uint64_t id) const {
    for (const auto& g : groups_)
        if (g->id == id) return g.get();
    return nullptr;
}

} // namespace engine
