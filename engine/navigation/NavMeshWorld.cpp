/*
 * Keeps one Detour tile as the live navigation mesh and answers nearest-point, path, ray and
 * triangle queries on it. A build runs the builder first and swaps the tile in only once the
 * result is accepted, so a failure leaves the old mesh in use. Each swap raises the version, which
 * tells Triangulation that its cached triangles are out of date. Path and ray queries first snap
 * their start to a polygon with FindNearest and go on from that reference. Path queries share the
 * object's buffers, so two of them must not run at once.
 */
#include "engine/navigation/NavMeshWorld.h"

#include "engine/core/Assert.h"

#include <DetourCommon.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// The single tile spans this many metres around the origin on x and z.
constexpr float WorldSpan = 65536.f;
// Polygons one tile may hold; with one tile this leaves 16 salt bits in a 32-bit reference.
constexpr int MaxPolygons = 1 << 16;
// Size of the query's search node pool; a path search that uses it up ends early with a partial
// route.
constexpr int QueryNodes = 2048;
constexpr int MaxPathPolygons = 256;
constexpr int MaxCorners = 256;
// How far CalculatePath and Raycast look for the mesh around their ends.
const Vector3 QueryHalfExtents(1.f, 2.f, 1.f);

// Detour takes points as three consecutive floats, so Vector3 must store x, y and z side by side.
const float* Ptr(const Vector3& v) {
    return &v.x;
}
float* Ptr(Vector3& v) {
    return &v.x;
}

/// Nearest point of any polygon in the query box, by true distance (Detour's own nearest-polygon
/// search prefers a polygon underneath within a climb over a closer one beside).
class ClosestPolygonQuery final : public dtPolyQuery {
public:
    ClosestPolygonQuery(const dtNavMeshQuery& query, const Vector3& center)
        : query_(query), center_(center) {}

    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vector3 closest;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], Ptr(center_), Ptr(closest), nullptr)))
                continue;
            const Vector3 d = closest - center_;
            const float distanceSquared = glm::dot(d, d);
            // Strictly less, so of two polygons at equal distance the first one reported stays.
            if (distanceSquared < bestDistanceSquared) {
                bestDistanceSquared = distanceSquared;
                best = refs[i];
                bestPoint = closest;
            }
        }
    }

    dtPolyRef best = 0;
    Vector3 bestPoint{0.f};
    float bestDistanceSquared = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    Vector3 center_;
};

// A position rounded to whole steps, so that nearly equal floats compare equal and can serve as a
// map key.
struct WeldKey {
    long long x, y, z;
    bool operator==(const WeldKey&) const = default;
    struct Hash {
        std::size_t operator()(const WeldKey& k) const {
            return std::hash<long long>()(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
};

/// Newell normal of a polygon, pointing up for floors.
Vector3 PolygonNormal(const dtMeshTile& tile, const dtPoly& poly) {
    // The sum runs over the edges, including the one from the last corner back to the first. For a
    // flat unit square with (x, z) corners (0,0), (0,1), (1,1), (1,0), only the third edge adds to
    // y: (1 - 0) * (1 + 1) = 2, so the normal points up. A polygon without area sums to zero and
    // gets the up vector instead of a division by zero.
    Vector3 n(0.f);
    for (int i = 0; i < poly.vertCount; ++i) {
        const float* a = &tile.verts[poly.verts[i] * 3];
        const float* b = &tile.verts[poly.verts[(i + 1) % poly.vertCount] * 3];
        n.x += (a[1] - b[1]) * (a[2] + b[2]);
        n.y += (a[2] - b[2]) * (a[0] + b[0]);
        n.z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const float length = glm::length(n);
    return length > 0.f ? n / length : Vec3::up;
}

} // namespace

NavMeshWorld::NavMeshWorld()
    : mesh_(dtAllocNavMesh(), dtFreeNavMesh), query_(dtAllocNavMeshQuery(), dtFreeNavMeshQuery) {
    SetUp();
}

void NavMeshWorld::Restart() {
    tile_ = 0;
    polygonCount_ = 0;
    ++version_;
    // The old query holds a pointer to the old mesh, so it goes first; SetUp then ties the new
    // pair together.
    query_.reset(dtAllocNavMeshQuery());
    mesh_.reset(dtAllocNavMesh());
    SetUp();
}

void NavMeshWorld::SetUp() {
    ENGINE_ASSERT(mesh_ && query_, "out of memory making the navigation mesh");
    dtNavMeshParams params{};
    // Half the span below zero puts the origin in the middle of the tile, which then covers -32768
    // to 32768 on x and z.
    params.orig[0] = -WorldSpan / 2.f;
    params.orig[2] = -WorldSpan / 2.f;
    params.tileWidth = WorldSpan;
    params.tileHeight = WorldSpan;
    params.maxTiles = 1;
    params.maxPolys = MaxPolygons;
    ENGINE_ASSERT(dtStatusSucceed(mesh_->init(&params)), "the one-tile navigation mesh could not be set up");
    ENGINE_ASSERT(dtStatusSucceed(query_->init(mesh_.get(), QueryNodes)), "navigation query set-up failed");
    pathPolys_.resize(MaxPathPolygons);
    straightPoints_.resize(MaxCorners * 3);
}

NavMeshWorld::~NavMeshWorld() = default;

dtQueryFilter NavMeshWorld::FilterFor(int areaMask) {
    dtQueryFilter filter;
    // Detour flags are 16 bits wide, so higher mask bits are dropped. Mask 5 (binary 101) admits
    // areas 0 and 2; mask 0 admits no polygon.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

bool NavMeshWorld::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                         const NavMeshBuildSettings& settings, std::string& error) {
    NavMeshTileData tile;
    if (!builder_.Build(vertices, indices, settings, tile)) {
        error = builder_.error();
        return false;
    }
    // Checked before the swap: addTile would refuse such a tile, and by then the old one would
    // already be gone.
    if (tile.polygonCount > MaxPolygons) {
        error = "the mesh has " + std::to_string(tile.polygonCount) + " polygons; the limit is " +
                std::to_string(MaxPolygons);
        return false;
    }
    SwapTile(std::move(tile));
    return true;
}

void NavMeshWorld::Clear() {
    // A tile without data makes SwapTile stop after the removal, which leaves the mesh empty.
    SwapTile(NavMeshTileData{});
    // The next mesh is another level's: nothing of this one's voxels carries over.
    builder_.Forget();
}

void NavMeshWorld::SwapTile(NavMeshTileData tile) {
    if (tile_) {
        // The mesh has room for a single tile, so the old one must leave before addTile can
        // succeed.
        mesh_->removeTile(tile_, nullptr, nullptr);
        tile_ = 0;
    }
    polygonCount_ = 0;
    ++version_;
    if (!tile.data) return;
    dtTileRef ref = 0;
    const dtStatus status = mesh_->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, &ref);
    ENGINE_ASSERT(dtStatusSucceed(status), "a freshly built tile must fit the one-tile mesh");
    tile.data.release(); // the mesh frees it now
    tile_ = ref;
    polygonCount_ = tile.polygonCount;
}

dtPolyRef NavMeshWorld::FindNearest(const Vector3& point, const Vector3& halfExtents,
                                    const dtQueryFilter& filter, Vector3& nearest) const {
    // Detour turns coordinates into tile indices; NaN or infinity there is undefined behaviour.
    if (!hasMesh() || !IsFinite(point) || !IsFinite(halfExtents)) return 0;
    // Detour also reports success when the box holds no polygon; the reference then stays 0 and
    // `nearest` is not set, so callers must test the reference first.
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &ref, Ptr(nearest))))
        return 0;
    return ref;
}

float NavMeshWorld::SurfaceHeight(dtPolyRef ref, const Vector3& point) const {
    float h = point.y;
    if (dtStatusFailed(query_->getPolyHeight(ref, Ptr(point), &h))) return point.y;
    return h;
}

const NavMeshTriangulation& NavMeshWorld::Triangulation() {
    // The cached version starts at ~0u and the live one at 0, so the first call builds. The
    // returned reference shows new contents once a call follows a swap.
    if (triangulationVersion_ == version_) return triangulation_;
    triangulationVersion_ = version_;
    NavMeshTriangulation& out = triangulation_;
    out.vertices.clear();
    out.indices.clear();
    out.areas.clear();
    if (!tile_) return out;
    const dtMeshTile* tile = mesh_->getTileByRef(tile_);
    // Polygons share their corner vertices; height-detail vertices are per polygon and repeat
    // along shared edges, so they are welded by position (to a tenth of a millimetre).
    std::unordered_map<WeldKey, int, WeldKey::Hash> welded;
    // Gives the output index of a point and adds the point when its rounded position is new. A
    // coordinate of 1.23456 becomes the key 12346; the first point seen with a key supplies the
    // stored position.
    auto vertex = [&](const float* p) {
        auto q = [](float v) { return std::llround(static_cast<double>(v) * 1e4); };
        auto [it, added] =
            welded.try_emplace(WeldKey{q(p[0]), q(p[1]), q(p[2])}, static_cast<int>(out.vertices.size()));
        if (added) out.vertices.emplace_back(p[0], p[1], p[2]);
        return it->second;
    };
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Off-mesh connections are polygons without a surface, so they have no detail triangles to
        // read.
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        const dtPolyDetail& detail = tile->detailMeshes[i];
        for (int t = 0; t < detail.triCount; ++t) {
            // Each detail triangle takes four bytes: three corner numbers and a flag byte. Numbers
            // below vertCount are the polygon's own corners, the rest count on into its detail
            // vertices: with vertCount 4, number 5 is detailVerts entry vertBase + 1.
            const unsigned char* tri = &tile->detailTris[(detail.triBase + t) * 4];
            for (int k = 0; k < 3; ++k) {
                const float* p = tri[k] < poly.vertCount
                                     ? &tile->verts[poly.verts[tri[k]] * 3]
                                     : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                out.indices.push_back(vertex(p));
            }
            out.areas.push_back(poly.getArea());
        }
    }
    return out;
}

bool NavMeshWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                  int areaMask) const {
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance is refused along with negative ones. Infinity
    // passes and is capped to the world span below.
    if (!hasMesh() || !(maxDistance >= 0.f) || !IsFinite(source)) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const Vector3 extents(std::min(maxDistance, WorldSpan));
    ClosestPolygonQuery closest(*query_, source);
    query_->queryPolygons(Ptr(source), Ptr(extents), &filter, &closest);
    // The search box reaches further at its corners than maxDistance (about 1.73 for a distance of
    // 1), so the true distance is tested again here.
    if (!closest.best || closest.bestDistanceSquared > maxDistance * maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // This lookup does not validate the reference, which is fine for one the query has just
    // returned.
    mesh_->getTileAndPolyByRefUnsafe(closest.best, &tile, &poly);
    hit.position = closest.bestPoint;
    hit.normal = PolygonNormal(*tile, *poly);
    hit.distance = std::sqrt(closest.bestDistanceSquared);
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

float NavMeshWorld::StraightPath(const Vector3& start, const Vector3& end, const dtPolyRef* polys,
                                 int polyCount, std::vector<Vector3>* corners) {
    // Stays 0 if Detour fails, which gives length 0 and no corners. Corners are appended, so the
    // caller clears the list; a route with more than MaxCorners corners is cut off there.
    int count = 0;
    query_->findStraightPath(Ptr(start), Ptr(end), polys, polyCount, straightPoints_.data(), nullptr, nullptr,
                             &count, MaxCorners);
    float length = 0.f;
    for (int i = 0; i < count; ++i) {
        const Vector3 p(straightPoints_[i * 3], straightPoints_[i * 3 + 1], straightPoints_[i * 3 + 2]);
        if (i > 0)
            length += glm::distance(p, Vector3(straightPoints_[i * 3 - 3], straightPoints_[i * 3 - 2],
                                               straightPoints_[i * 3 - 1]));
        if (corners) corners->push_back(p);
    }
    return length;
}

bool NavMeshWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                 NavMeshPath& path) {
    path.ClearCorners();
    const dtQueryFilter filter = FilterFor(areaMask);
    Vector3 start, end;
    const dtPolyRef startRef = FindNearest(source, QueryHalfExtents, filter, start);
    const dtPolyRef endRef = FindNearest(target, QueryHalfExtents, filter, end);
    if (!startRef || !endRef) return false;
    int count = 0;
    const dtStatus status = query_->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter,
                                             pathPolys_.data(), &count, MaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    // A search that ran out of room or never got there ends on the polygon closest to the target.
    const bool complete = pathPolys_[count - 1] == endRef;
    Vector3 goal = end;
    // The snapped target lies off the last polygon of a partial route, so the goal moves to the
    // nearest point on that polygon.
    if (!complete) query_->closestPointOnPoly(pathPolys_[count - 1], Ptr(end), Ptr(goal), nullptr);
    StraightPath(start, goal, pathPolys_.data(), count, &path.corners);
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavMeshWorld::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit,
                           int areaMask) const {
    // True means the ray was blocked. False covers both a clear way, where position, distance and
    // mask are still filled in, and a ray that could not start, where the hit keeps its defaults.
    hit = NavMeshHit{};
    const dtQueryFilter filter = FilterFor(areaMask);
    Vector3 start;
    const dtPolyRef startRef = FindNearest(source, QueryHalfExtents, filter, start);
    if (!startRef || !IsFinite(target)) return false;
    dtPolyRef visited[MaxPathPolygons];
    dtRaycastHit ray{};
    ray.path = visited;
    ray.maxPath = MaxPathPolygons;
    if (dtStatusFailed(query_->raycast(startRef, Ptr(start), Ptr(target), &filter, 0, &ray))) return false;
    const dtPolyRef last = ray.pathCount > 0 ? visited[ray.pathCount - 1] : startRef;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(last, &tile, &poly);
    hit.mask = 1 << poly->getArea();
    // Detour leaves t at FLT_MAX when the ray reaches the target without meeting a wall.
    if (ray.t == FLT_MAX) {
        hit.position = Vector3(target.x, SurfaceHeight(last, target), target.z);
        hit.distance = glm::distance(start, hit.position);
        hit.normal = Vec3::zero;
        return false;
    }
    // t is the fraction of the way to the wall: from x = 0 towards x = 10 with t = 0.3 the stop is
    // at x = 3. The ray runs on the xz plane, so the height is read from the last polygon
    // afterwards.
    Vector3 stop = start + (target - start) * ray.t;
    stop.y = SurfaceHeight(last, stop);
    hit.position = stop;
    hit.normal = Vector3(ray.hitNormal[0], ray.hitNormal[1], ray.hitNormal[2]);
    hit.distance = glm::distance(start, stop);
    hit.hit = true;
    return true;
}

} // namespace engine
