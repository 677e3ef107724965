#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshLocalErosion.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed float triples");

namespace {

// Recast's own limits: span heights have 13 bits, polygon vertices are 16-bit cell coordinates.
constexpr int MaxSpanHeightCells = 8191;
constexpr int MaxGridCells = 4096;
constexpr int VerticesPerPolygon = 6;
// Regions below this many square metres merge into a neighbour when they can.
constexpr float MergeRegionArea = 4.f;
constexpr float MaxEdgeLength = 12.f;
constexpr float MaxSimplificationErrorCells = 1.3f;
// Detail sampling every six cells; Recast 1.5.1 crashes when sampling is switched off with 0.
constexpr float DetailSampleCells = 6.f;
// Downward faces times floors above which checking which downward faces matter costs more
// than it saves.
constexpr long long CullPairBudget = 400000;

/// Sends Recast's warnings and errors to our log and keeps the first error.
class RecastLog final : public rcContext {
public:
    explicit RecastLog(std::string& error) : rcContext(true), error_(error) {}

private:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        std::string text(msg, static_cast<std::size_t>(std::max(0, len)));
        Log::Warning("Navigation mesh build: {}", text);
        if (category == RC_LOG_ERROR && error_.empty()) error_ = text;
    }
    std::string& error_;
};

template <class T, void (*FreeFn)(T*)> struct RecastDeleter {
    void operator()(T* p) const { FreeFn(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

struct TriangleBox {
    Vector3 min;
    Vector3 max;
};

TriangleBox BoxOf(const std::vector<Vector3>& v, const int* tri) {
    const Vector3& a = v[tri[0]];
    const Vector3& b = v[tri[1]];
    const Vector3& c = v[tri[2]];
    return {glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))};
}

// Settings in metres become whole cells. Float division leaves 0.64 m² over 0.1 m cells just under
// 64 cells, so a count within a thousandth of a whole number is that number.
constexpr double CellTolerance = 1e-3;

int CellsUp(double cells) {
    return static_cast<int>(std::ceil(cells - CellTolerance));
}

int CellsDown(double cells) {
    return static_cast<int>(std::floor(cells + CellTolerance));
}

} // namespace

void NavMeshTileData::Free::operator()(unsigned char* data) const {
    dtFree(data);
}

bool NavMeshBuilder::CheckSettings(const NavMeshBuildSettings& s) {
    auto fail = [this](const char* why) {
        error_ = why;
        return false;
    };
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f))
        return fail("cell size and cell height must be above 0");
    if (!(s.agentRadius >= 0.f) || !(s.agentClimb >= 0.f))
        return fail("agent radius and climb must not be negative");
    if (!(s.agentHeight > 0.f)) return fail("agent height must be above 0");
    if (!(s.agentSlope >= 0.f && s.agentSlope < 90.f)) return fail("agent slope must be in 0 ..< 90 degrees");
    if (!(s.minRegionArea >= 0.f)) return fail("minimum region area must not be negative");
    return true;
}

void NavMeshBuilder::CollectTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                      const NavMeshBuildSettings& s) {
    triangles_.clear();
    areas_.clear();
    normalY_.clear();
    rejectedTriangles_ = 0;
    const float walkableNormalY = std::cos(glm::radians(s.agentSlope));
    const int vertexCount = static_cast<int>(vertices.size());
    const std::size_t triangleCount = indices.size() / 3;
    if (indices.size() % 3 != 0) ++rejectedTriangles_;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const int* tri = &indices[t * 3];
        bool usable = true;
        for (int k = 0; k < 3; ++k)
            usable = usable && tri[k] >= 0 && tri[k] < vertexCount && IsFinite(vertices[tri[k]]);
        if (!usable) {
            ++rejectedTriangles_;
            continue;
        }
        const Vector3 n =
            glm::cross(vertices[tri[1]] - vertices[tri[0]], vertices[tri[2]] - vertices[tri[0]]);
        const float length = glm::length(n);
        if (!(length > 1e-12f)) continue; // no area: rasterises to nothing
        const float ny = n.y / length;
        triangles_.insert(triangles_.end(), tri, tri + 3);
        areas_.push_back(ny > walkableNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA);
        normalY_.push_back(ny);
    }
}

// A downward face only matters as a ceiling over floors below it, or where it meets a floor in the
// same voxel column (low-obstacle and span merging rules). With no floor triangle within an agent
// height underneath or beside it, dropping it leaves the mesh exactly as it was; for platforms over
// water that is every bottom face, half of all rasterising.
void NavMeshBuilder::CullIrrelevantDownwardFaces(const std::vector<Vector3>& vertices,
                                                 const NavMeshBuildSettings& s) {
    const int count = static_cast<int>(areas_.size());
    long long downward = 0, floors = 0;
    for (int t = 0; t < count; ++t) {
        downward += normalY_[t] < 0.f;
        floors += areas_[t] == RC_WALKABLE_AREA;
    }
    if (downward == 0 || downward * floors > CullPairBudget) return;

    const float side = 2.f * s.cellSize;
    const float below = s.agentHeight + 2.f * s.cellHeight;
    const float above = 2.f * s.cellHeight;
    floorBoxes_.clear();
    for (int f = 0; f < count; ++f)
        if (areas_[f] == RC_WALKABLE_AREA) {
            const TriangleBox floor = BoxOf(vertices, &triangles_[f * 3]);
            floorBoxes_.insert(floorBoxes_.end(), {floor.min, floor.max});
        }
    keep_.assign(count, 1);
    for (int d = 0; d < count; ++d) {
        if (normalY_[d] >= 0.f) continue;
        const TriangleBox down = BoxOf(vertices, &triangles_[d * 3]);
        bool matters = false;
        for (std::size_t f = 0; f < floorBoxes_.size() && !matters; f += 2) {
            const Vector3& low = floorBoxes_[f];
            const Vector3& high = floorBoxes_[f + 1];
            matters = high.x >= down.min.x - side && low.x <= down.max.x + side &&
                      high.z >= down.min.z - side && low.z <= down.max.z + side &&
                      high.y >= down.min.y - below && low.y <= down.max.y + above;
        }
        keep_[d] = matters;
    }
    int out = 0;
    for (int t = 0; t < count; ++t) {
        if (!keep_[t]) continue;
        std::copy_n(&triangles_[t * 3], 3, &triangles_[out * 3]);
        areas_[out] = areas_[t];
        normalY_[out] = normalY_[t];
        ++out;
    }
    triangles_.resize(static_cast<std::size_t>(out) * 3);
    areas_.resize(out);
    normalY_.resize(out);
}

static_assert(sizeof(rcCompactCell) == sizeof(std::uint32_t) &&
                  sizeof(rcCompactSpan) == sizeof(std::uint64_t),
              "the kept field copies Recast's cells and spans as they are");

void NavMeshBuilder::KeepGroups() {
    kept_.groups.clear();
    for (const NavMeshSpanCache::Group* group : spanCache_.groups())
        kept_.groups.push_back(group->id);
}

void NavMeshBuilder::Keep(const rcCompactHeightfield& compact, const NavMeshGrid& grid, const rcConfig& cfg) {
    kept_.valid = true;
    kept_.erodedValid = false;
    kept_.grid = grid;
    kept_.walkableHeight = cfg.walkableHeight;
    kept_.walkableClimb = cfg.walkableClimb;
    rcVcopy(kept_.compactBmax, compact.bmax);
    KeepGroups();
    const std::size_t cells = static_cast<std::size_t>(compact.width) * compact.height;
    kept_.spanCount = compact.spanCount;
    kept_.cells.resize(cells);
    kept_.spans.resize(static_cast<std::size_t>(compact.spanCount));
    kept_.areas.assign(compact.areas, compact.areas + compact.spanCount);
    std::memcpy(kept_.cells.data(), compact.cells, cells * sizeof(rcCompactCell));
    std::memcpy(kept_.spans.data(), compact.spans, kept_.spans.size() * sizeof(rcCompactSpan));
}

bool NavMeshBuilder::ReuseKept(rcContext& ctx, const rcConfig& cfg, const std::vector<Vector3>& vertices,
                               rcCompactHeightfield& compact) {
    const NavMeshGrid& grid = kept_.grid;
    if (!kept_.valid || cfg.cs != grid.cs || cfg.ch != grid.ch || cfg.walkableClimb != kept_.walkableClimb ||
        cfg.walkableHeight != kept_.walkableHeight)
        return false;
    // The same cells: a grid that moved puts every voxel elsewhere. One that only shrank at its far
    // side leaves empty columns behind, which change nothing but the tile's stated bounds (Build
    // keeps the low corner where it was while the geometry fits).
    for (int k = 0; k < 3; ++k)
        if (cfg.bmin[k] != grid.bmin[k] || cfg.bmax[k] > grid.bmax[k]) return false;
    spanCache_.Update(grid, vertices, triangles_, areas_);
    // Only pieces of the kept build, in its order: the rest of them vanished.
    const std::vector<NavMeshSpanCache::Group*>& now = spanCache_.groups();
    std::vector<NavMeshSpanCache::Group*> vanished;
    std::size_t next = 0;
    for (std::uint64_t id : kept_.groups) {
        if (next < now.size() && now[next]->id == id) {
            ++next;
            continue;
        }
        NavMeshSpanCache::Group* group = spanCache_.Find(id);
        if (!group) return false;
        vanished.push_back(group);
    }
    if (next != now.size()) return false;

    // Columns the vanished pieces filled: emptied when nothing else fills them, and checked when
    // something does (the remaining pieces must make them as they were). Every piece of the kept
    // build was voxelised alone by the whole build it came from.
    const int width = grid.width;
    dropped_ = NavMeshColumnBox{};
    columnState_.assign(static_cast<std::size_t>(width) * grid.height, 0);
    touchedColumns_.clear();
    replaced_.clear();
    NavMeshColumnBox touched;
    for (const NavMeshSpanCache::Group* group : vanished) {
        if (!group->rasterised) return false;
        for (const NavMeshSpanCache::Span& span : group->spans)
            if (unsigned char& state = columnState_[span.x + span.z * width]; state == 0) {
                state = 1;
                touchedColumns_.push_back(span.x + span.z * width);
                touched.Add(span.x, span.z);
            }
    }
    if (touched.empty()) touched.Add(0, 0);
    // The remaining pieces' voxels in those columns alone, filtered as a whole build filters them
    // (both filters look at one column at a time).
    const int piecesWidth = touched.maxX - touched.minX + 1;
    Heightfield pieces(rcAllocHeightfield());
    if (!pieces || !rcCreateHeightfield(&ctx, *pieces, piecesWidth, touched.maxZ - touched.minZ + 1,
                                        grid.bmin, grid.bmax, grid.cs, grid.ch))
        return false;
    auto piecesColumn = [&](int x, int z) { return (x - touched.minX) + (z - touched.minZ) * piecesWidth; };
    for (const NavMeshSpanCache::Group* group : now) {
        if (group->maxX < touched.minX || group->minX > touched.maxX || group->maxZ < touched.minZ ||
            group->minZ > touched.maxZ)
            continue;
        if (!group->rasterised) return false;
        for (const NavMeshSpanCache::Span& span : group->spans) {
            unsigned char& state = columnState_[span.x + span.z * width];
            if (state == 0) continue;
            state = 2;
            if (!rcAddSpan(&ctx, *pieces, span.x - touched.minX, span.z - touched.minZ, span.smin, span.smax,
                           span.area, grid.climb))
                return false;
        }
    }
    rcFilterLowHangingWalkableObstacles(&ctx, grid.climb, *pieces);
    rcFilterWalkableLowHeightSpans(&ctx, kept_.walkableHeight, *pieces);

    auto* cells = reinterpret_cast<rcCompactCell*>(kept_.cells.data());
    auto* spans = reinterpret_cast<rcCompactSpan*>(kept_.spans.data());
    unsigned char* areas = kept_.areas.data();
    // A span nothing makes any more joins no region and nothing reaches it: as if it were gone.
    // Only between single-span columns are links surely mutual; where a neighbour column holds
    // more, it could link elsewhere once this one is gone, and the whole build decides.
    auto alone = [&](const rcCompactCell& cell, int x, int z) {
        if (cell.count != 1) return false;
        for (int dir = 0; dir < 4; ++dir) {
            const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
            if (nx < 0 || nz < 0 || nx >= width || nz >= grid.height) continue;
            if (cells[nx + nz * width].count > 1) return false;
        }
        return true;
    };
    auto drop = [&](const rcCompactCell& cell, unsigned int i, int x, int z) {
        if (!alone(cell, x, z)) return false;
        areas[i] = RC_NULL_AREA;
        dropped_.Add(x, z);
        for (int dir = 0; dir < 4; ++dir) {
            const int con = rcGetCon(spans[i], dir);
            if (con == RC_NOT_CONNECTED) continue;
            const rcCompactCell& neighbour =
                cells[(x + rcGetDirOffsetX(dir)) + (z + rcGetDirOffsetY(dir)) * width];
            rcSetCon(spans[neighbour.index + con], (dir + 2) & 0x3, RC_NOT_CONNECTED);
            rcSetCon(spans[i], dir, RC_NOT_CONNECTED);
        }
        return true;
    };
    // The headroom Recast gives the compact span of solid span `s`: up to the next one, at most 255.
    auto headroom = [](const rcSpan& s) {
        const int top = s.next ? static_cast<int>(s.next->smin) : RC_SPAN_MAX_HEIGHT;
        return static_cast<unsigned int>(rcClamp(top - static_cast<int>(s.smax), 0, 0xff));
    };
    for (int column : touchedColumns_) {
        const rcCompactCell& cell = cells[column];
        const int x = column % width, z = column / width;
        unsigned int i = cell.index;
        const unsigned int end = cell.index + cell.count;
        if (columnState_[column] == 2 && cell.count == 1) {
            // Where the remaining pieces make this column's one span otherwise (a lower bridge under
            // where a platform was), it becomes theirs; its links are made again once every span
            // has its new height.
            const rcSpan* only = nullptr;
            int walkable = 0;
            for (const rcSpan* s = pieces->spans[piecesColumn(x, z)]; s; s = s->next)
                if (s->area != RC_NULL_AREA) only = s, ++walkable;
            if (walkable == 1) {
                const unsigned int h = headroom(*only);
                if (spans[i].y != only->smax || spans[i].h != h || areas[i] != only->area) {
                    if (!alone(cell, x, z)) return false;
                    spans[i].y = only->smax;
                    spans[i].h = h;
                    areas[i] = only->area;
                    replaced_.push_back(column);
                    dropped_.Add(x, z);
                }
                continue;
            }
        }
        if (columnState_[column] == 2) {
            // The walkable spans the remaining pieces make here must be kept ones, as they were;
            // kept spans they no longer make go.
            for (const rcSpan* s = pieces->spans[piecesColumn(x, z)]; s; s = s->next) {
                if (s->area == RC_NULL_AREA) continue;
                for (; i < end && spans[i].y < s->smax; ++i)
                    if (!drop(cell, i, x, z)) return false;
                if (i == end || spans[i].y != s->smax || spans[i].h != headroom(*s) || areas[i] != s->area)
                    return false;
                ++i;
            }
        }
        for (; i < end; ++i)
            if (!drop(cell, i, x, z)) return false;
    }

    // Links of the replaced spans, as Recast makes them: enough headroom between the two and a
    // step within a climb. Every column here and around holds one span at most.
    for (int column : replaced_) {
        rcCompactSpan& span = spans[cells[column].index];
        const int x = column % width, z = column / width;
        for (int dir = 0; dir < 4; ++dir) {
            const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
            if (nx < 0 || nz < 0 || nx >= width || nz >= grid.height) continue;
            const rcCompactCell& neighbour = cells[nx + nz * width];
            if (neighbour.count == 0) continue;
            rcCompactSpan& other = spans[neighbour.index];
            const int bottom = std::max<int>(span.y, other.y);
            const int top = std::min<int>(span.y + span.h, other.y + other.h);
            const bool linked =
                areas[neighbour.index] != RC_NULL_AREA && top - bottom >= kept_.walkableHeight &&
                std::abs(static_cast<int>(other.y) - static_cast<int>(span.y)) <= kept_.walkableClimb;
            rcSetCon(span, dir, linked ? 0 : RC_NOT_CONNECTED);
            rcSetCon(other, (dir + 2) & 0x3, linked ? 0 : RC_NOT_CONNECTED);
        }
    }

    // Dropped spans leave their columns for good: a build from nothing has none of them, and the
    // later steps walk every column's spans. Each was alone in its column, so no link's layer
    // shifts; its place in the span array stays unused.
    for (int column : touchedColumns_)
        if (rcCompactCell& cell = cells[column]; cell.count == 1 && areas[cell.index] == RC_NULL_AREA)
            cell.count = 0;

    // The kept field, so changed, is the field of the geometry as it is now.
    compact.width = grid.width;
    compact.height = grid.height;
    compact.spanCount = kept_.spanCount;
    compact.walkableHeight = kept_.walkableHeight;
    compact.walkableClimb = kept_.walkableClimb;
    compact.borderSize = 0;
    compact.maxDistance = 0;
    compact.maxRegions = 0;
    rcVcopy(compact.bmin, grid.bmin);
    rcVcopy(compact.bmax, kept_.compactBmax);
    compact.cs = grid.cs;
    compact.ch = grid.ch;
    // Lent, not copied: the later steps only write the spans' regions, which every build sets anew.
    // Erosion writes the areas, so those are the field's own.
    compact.areas = static_cast<unsigned char*>(rcAlloc(kept_.areas.size(), RC_ALLOC_PERM));
    if (!compact.areas) return false;
    std::memcpy(compact.areas, areas, kept_.areas.size());
    compact.cells = cells;
    compact.spans = spans;
    return true;
}

bool NavMeshBuilder::Erode(rcContext& ctx, int radius, rcCompactHeightfield& compact) {
    const std::size_t spans = static_cast<std::size_t>(compact.spanCount);
    if (reused_ && kept_.erodedValid && kept_.walkableRadius == radius) {
        if (!ErodeAround(ctx, radius, compact, dropped_, kept_.eroded.data())) {
            kept_.valid = false;
            return false;
        }
        std::memcpy(compact.areas, kept_.eroded.data(), spans);
        return true;
    }
    if (!rcErodeWalkableArea(&ctx, radius, compact)) {
        kept_.valid = false;
        return false;
    }
    kept_.eroded.assign(compact.areas, compact.areas + spans);
    kept_.walkableRadius = radius;
    kept_.erodedValid = true;
    return true;
}

void NavMeshBuilder::Forget() {
    kept_ = KeptField{};
    spanCache_.Clear();
}

bool NavMeshBuilder::BuildCompact(rcContext& ctx, const rcConfig& cfg, const NavMeshGrid& grid,
                                  const std::vector<Vector3>& vertices, rcCompactHeightfield& compact) {
    // Each piece is also rasterised alone, now rather than in the rebuild after it or a neighbour
    // sank, where the time counts: a match start pays it once.
    spanCache_.Update(grid, vertices, triangles_, areas_);
    Heightfield solid(rcAllocHeightfield());
    bool pieces =
        solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    for (NavMeshSpanCache::Group* group : spanCache_.groups())
        pieces = pieces && spanCache_.Rasterise(ctx, *group, *solid);
    if (!pieces ||
        !rcRasterizeTriangles(&ctx, &vertices.front().x, static_cast<int>(vertices.size()), triangles_.data(),
                              areas_.data(), static_cast<int>(areas_.size()), *solid, cfg.walkableClimb)) {
        if (error_.empty()) error_ = "rasterising the geometry failed";
        return false;
    }
    // No ledge filter: erosion already treats a neighbour further than a climb away as an edge,
    // so it would only shave one more cell off every edge at a quarter of the build time.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, compact)) {
        if (error_.empty()) error_ = "building the compact heightfield failed";
        return false;
    }
    return true;
}

bool NavMeshBuilder::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                           const NavMeshBuildSettings& s, NavMeshTileData& out) {
    out = NavMeshTileData{};
    error_.clear();
    reused_ = false;
    if (!CheckSettings(s)) return false;
    CollectTriangles(vertices, indices, s);
    if (std::find(areas_.begin(), areas_.end(), RC_WALKABLE_AREA) == areas_.end()) return true;
    CullIrrelevantDownwardFaces(vertices, s);

    Vector3 low(INFINITY), high(-INFINITY);
    for (int index : triangles_) {
        low = glm::min(low, vertices[index]);
        high = glm::max(high, vertices[index]);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    const double cellArea = static_cast<double>(s.cellSize) * s.cellSize;
    cfg.walkableHeight = std::max(3, CellsUp(static_cast<double>(s.agentHeight) / s.cellHeight));
    cfg.walkableClimb = CellsDown(static_cast<double>(s.agentClimb) / s.cellHeight);
    cfg.walkableRadius = CellsUp(static_cast<double>(s.agentRadius) / s.cellSize);
    cfg.maxEdgeLen = CellsDown(static_cast<double>(MaxEdgeLength) / s.cellSize);
    cfg.maxSimplificationError = MaxSimplificationErrorCells;
    cfg.minRegionArea = CellsDown(s.minRegionArea / cellArea);
    cfg.mergeRegionArea = CellsDown(MergeRegionArea / cellArea);
    cfg.maxVertsPerPoly = VerticesPerPolygon;
    cfg.detailSampleDist = DetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    // One empty cell around the geometry, so that erosion sees every edge as an edge.
    const Vector3 pad(s.cellSize, 0.f, s.cellSize);
    const Vector3 bmin = low - pad;
    const Vector3 bmax = high + pad;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    // Geometry that fits the kept grid stays on it, so that a rebuild goes on from the kept voxels
    // also when the piece at the grid's low corner went. The mesh is then the one a build on that
    // grid gives, which lies up to a cell from the one of a grid fitted to what is left.
    const NavMeshGrid& kept = kept_.grid;
    if (kept_.valid && kept.cs == cfg.cs && kept.ch == cfg.ch) {
        bool inside = true;
        for (int k = 0; k < 3; ++k)
            inside = inside && kept.bmin[k] <= cfg.bmin[k] && cfg.bmax[k] <= kept.bmax[k];
        if (inside) rcVcopy(cfg.bmin, kept.bmin);
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > MaxGridCells || cfg.height > MaxGridCells) {
        error_ = "walkable geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                 " cells; the limit is " + std::to_string(MaxGridCells) + " (raise the cell size)";
        return false;
    }
    if ((cfg.bmax[1] - cfg.bmin[1]) / s.cellHeight > MaxSpanHeightCells - cfg.walkableHeight) {
        error_ = "walkable geometry is too tall for the cell height (raise the cell height)";
        return false;
    }

    // Every Recast object below dies before the scope returns the arena.
    RecastScratchArena::Scope scope(scratch_);
    RecastLog ctx(error_);
    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact) {
        error_ = "building the compact heightfield failed";
        return false;
    }
    // Recast frees a field's memory with it, and a reused field's cells and spans are the kept ones.
    struct Lent {
        rcCompactHeightfield& field;
        const std::vector<std::uint32_t>& kept;
        ~Lent() {
            if (static_cast<const void*>(field.cells) != kept.data()) return;
            field.cells = nullptr;
            field.spans = nullptr;
        }
    } lent{*compact, kept_.cells};
    reused_ = ReuseKept(ctx, cfg, vertices, *compact);
    if (!reused_) {
        NavMeshGrid grid;
        rcVcopy(grid.bmin, cfg.bmin);
        rcVcopy(grid.bmax, cfg.bmax);
        grid.cs = cfg.cs;
        grid.ch = cfg.ch;
        grid.width = cfg.width;
        grid.height = cfg.height;
        grid.climb = cfg.walkableClimb;
        if (!BuildCompact(ctx, cfg, grid, vertices, *compact)) {
            kept_.valid = false;
            return false;
        }
        Keep(*compact, grid, cfg);
    } else {
        KeepGroups(); // the kept field already is this build's; only who made it changed
    }
    // Monotone partitioning: no distance field, and platforms are convex enough not to need it.
    if (!Erode(ctx, cfg.walkableRadius, *compact) ||
        !rcBuildRegionsMonotone(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        if (error_.empty()) error_ = "building regions failed";
        return false;
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        if (error_.empty()) error_ = "tracing contours failed";
        return false;
    }
    if (contours->nconts == 0) return true; // everything was eroded away or too small
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        if (error_.empty()) error_ = "building polygons failed";
        return false;
    }
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        if (error_.empty()) error_ = "building the height detail failed";
        return false;
    }
    if (polys->npolys == 0) return true;

    // One area ("walkable", 0) for now; a polygon's flags carry its area bit for the query filters.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->areas[i] = 0;
        polys->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error_ = "packing the navigation mesh failed";
        return false;
    }
    out.data.reset(data);
    out.size = size;
    out.polygonCount = polys->npolys;
    return true;
}

} // namespace engine
