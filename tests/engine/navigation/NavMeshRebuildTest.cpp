#include "engine/navigation/NavMeshBuilder.h"
#include "tests/engine/navigation/ArenaGeometry.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using navigationtest::Platform;

namespace {

struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

Geometry Triangles(const std::vector<Platform>& platforms) {
    Geometry g;
    navigationtest::AppendPlatforms(platforms, g.vertices, g.indices);
    return g;
}

/// `geometry` with a speck of wall at the low corner of `whole`: built from nothing, it lies on the
/// voxel grid `whole` was built on, which rebuilds keep while what is left fits in it.
Geometry OnGridOf(Geometry geometry, const Geometry& whole) {
    Vector3 low = whole.vertices.front();
    for (const Vector3& v : whole.vertices)
        low = glm::min(low, v);
    const int base = static_cast<int>(geometry.vertices.size());
    geometry.vertices.insert(geometry.vertices.end(),
                             {low, low + Vector3(0.f, 0.01f, 0.f), low + Vector3(0.01f, 0.f, 0.f)});
    geometry.indices.insert(geometry.indices.end(), {base, base + 1, base + 2});
    return geometry;
}

NavMeshBuildSettings ArenaSettings() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.35f;
    s.cellSize = 0.1f;
    s.cellHeight = 0.05f;
    s.minRegionArea = 2.f;
    return s;
}

/// A 3 x 3 deck of touching 5 m tiles, as the square arena lays them out.
std::vector<Platform> Deck() {
    std::vector<Platform> tiles;
    for (int z = -1; z <= 1; ++z)
        for (int x = -1; x <= 1; ++x)
            tiles.push_back({{5.f * x, 0.f, 5.f * z}, {5.f, 1.4f, 5.f}});
    return tiles;
}

/// The same polygons, links, detail and tree. The header's upper bounds may differ: a rebuild on
/// the kept grid keeps its far side where the first build put it.
bool SameTile(const NavMeshTileData& a, const NavMeshTileData& b) {
    if (a.size != b.size || a.polygonCount != b.polygonCount) return false;
    const auto* ha = reinterpret_cast<const dtMeshHeader*>(a.data.get());
    const auto* hb = reinterpret_cast<const dtMeshHeader*>(b.data.get());
    const std::size_t header = sizeof(dtMeshHeader);
    return ha->vertCount == hb->vertCount && ha->detailTriCount == hb->detailTriCount &&
           std::memcmp(ha->bmin, hb->bmin, sizeof ha->bmin) == 0 &&
           std::memcmp(a.data.get() + header, b.data.get() + header,
                       static_cast<std::size_t>(a.size) - header) == 0;
}

/// The area of the tile's polygons seen from above, in square metres.
float WalkableArea(const NavMeshTileData& tile) {
    const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data.get());
    const unsigned char* verts = tile.data.get() + dtAlign4(sizeof(dtMeshHeader));
    const auto* corners = reinterpret_cast<const float*>(verts);
    const auto* polys =
        reinterpret_cast<const dtPoly*>(verts + dtAlign4(sizeof(float) * 3 * header->vertCount));
    float area = 0.f;
    for (int i = 0; i < header->polyCount; ++i) {
        const dtPoly& poly = polys[i];
        float twice = 0.f;
        for (int k = 0; k < poly.vertCount; ++k) {
            const float* a = &corners[poly.verts[k] * 3];
            const float* b = &corners[poly.verts[(k + 1) % poly.vertCount] * 3];
            twice += a[0] * b[2] - b[0] * a[2];
        }
        area += std::abs(twice) / 2.f;
    }
    return area;
}

} // namespace

// After a build of the whole level, building it again with pieces gone goes on from the kept
// voxels when it can, and must give exactly the tile a build from nothing on the same grid gives.
TEST(NavMeshRebuildTest, ARebuildFromTheKeptVoxelsGivesTheMeshOfABuildFromNothing) {
    std::vector<Platform> stacked = Deck();
    // A roof too low to walk under over the middle tile: gone, the tile under it is walkable again.
    stacked.push_back({{0.f, 1.6f, 0.f}, {2.f, 0.2f, 2.f}});
    // A bridge half a metre under the deck top, from the middle tile into the next: where the
    // middle one was, the bridge alone makes the floor, a step too high to climb onto the next.
    std::vector<Platform> bridged = Deck();
    bridged.push_back({{2.5f, -0.5f, 0.f}, {2.f, 0.3f, 1.6f}});
    const struct Case {
        std::string name;
        std::vector<Platform> whole;
        std::vector<int> gone; // indices into whole, ascending
        bool reused;
    } cases[] = {
        {"ring platform with corner neighbours", navigationtest::RingArena(), {3}, true},
        {"two ring platforms", navigationtest::RingArena(), {1, 5}, true},
        {"the platform at the far side", navigationtest::RingArena(), {2}, true},
        {"the platform the grid starts at", navigationtest::RingArena(), {6}, true},
        {"deck tile sharing its edges", Deck(), {1}, true},
        {"deck corner", Deck(), {0}, true},
        {"roof over a floor", stacked, {9}, false},
        {"tile under a lower bridge", bridged, {4}, true},
        {"nothing", Deck(), {}, true},
    };
    for (const Case& c : cases) {
        std::vector<Platform> left = c.whole;
        for (auto it = c.gone.rbegin(); it != c.gone.rend(); ++it)
            left.erase(left.begin() + *it);
        const Geometry whole = Triangles(c.whole);
        const Geometry reduced = Triangles(left);

        NavMeshBuilder rebuilt;
        NavMeshTileData first, second;
        ASSERT_TRUE(rebuilt.Build(whole.vertices, whole.indices, ArenaSettings(), first)) << c.name;
        EXPECT_FALSE(rebuilt.reusedLastBuild()) << c.name;
        ASSERT_TRUE(rebuilt.Build(reduced.vertices, reduced.indices, ArenaSettings(), second)) << c.name;
        EXPECT_EQ(rebuilt.reusedLastBuild(), c.reused) << c.name;

        NavMeshBuilder fresh;
        NavMeshTileData expected;
        const Geometry onGrid = OnGridOf(reduced, whole);
        ASSERT_TRUE(fresh.Build(onGrid.vertices, onGrid.indices, ArenaSettings(), expected)) << c.name;
        ASSERT_GT(expected.polygonCount, 0) << c.name;
        EXPECT_TRUE(SameTile(second, expected)) << c.name;
        // A build from nothing fits its grid to what is left, whose voxels may lie a fraction of a
        // cell from the kept grid's: the same floor, give or take its outline.
        NavMeshTileData fitted;
        ASSERT_TRUE(NavMeshBuilder().Build(reduced.vertices, reduced.indices, ArenaSettings(), fitted))
            << c.name;
        EXPECT_NEAR(WalkableArea(second), WalkableArea(fitted), 0.02f * WalkableArea(fitted)) << c.name;
    }
}

TEST(NavMeshRebuildTest, MovedOrChangedGeometryIsBuiltFromNothing) {
    std::vector<Platform> moved = navigationtest::RingArena();
    moved[2].center.x += 0.5f;
    NavMeshBuildSettings otherAgent = ArenaSettings();
    otherAgent.agentHeight = 1.f;
    const Geometry whole = Triangles(navigationtest::RingArena());
    const Geometry shifted = Triangles(moved);
    const struct {
        const char* name;
        const Geometry& geometry;
        NavMeshBuildSettings settings;
    } cases[] = {{"a platform moved", shifted, ArenaSettings()}, {"another agent height", whole, otherAgent}};
    for (const auto& c : cases) {
        NavMeshBuilder builder;
        NavMeshTileData tile;
        ASSERT_TRUE(builder.Build(whole.vertices, whole.indices, ArenaSettings(), tile));
        ASSERT_TRUE(builder.Build(c.geometry.vertices, c.geometry.indices, c.settings, tile)) << c.name;
        EXPECT_FALSE(builder.reusedLastBuild()) << c.name;
        NavMeshBuilder fresh;
        NavMeshTileData expected;
        ASSERT_TRUE(fresh.Build(c.geometry.vertices, c.geometry.indices, c.settings, expected));
        EXPECT_TRUE(SameTile(tile, expected)) << c.name;
    }
}

// A match sinks its platforms one after another, each rebuild going on from the one before.
TEST(NavMeshRebuildTest, EveryRebuildOfASinkingDeckGivesTheMeshOfABuildFromNothing) {
    std::vector<Platform> left = Deck();
    NavMeshBuilder rebuilt;
    NavMeshTileData tile;
    const Geometry whole = Triangles(left);
    ASSERT_TRUE(rebuilt.Build(whole.vertices, whole.indices, ArenaSettings(), tile));
    // Deck tiles by their place; the order takes the whole west column, after which what is left
    // no longer reaches the grid's low corner.
    for (const Vector3 gone :
         {Vector3(-5.f, 0.f, -5.f), Vector3(5.f, 0.f, 0.f), Vector3(0.f, 0.f, -5.f), Vector3(-5.f, 0.f, 0.f),
          Vector3(5.f, 0.f, 5.f), Vector3(-5.f, 0.f, 5.f), Vector3(0.f, 0.f, 0.f)}) {
        std::erase_if(left, [&](const Platform& p) { return p.center == gone; });
        const Geometry reduced = Triangles(left);
        ASSERT_TRUE(rebuilt.Build(reduced.vertices, reduced.indices, ArenaSettings(), tile));
        NavMeshBuilder fresh;
        NavMeshTileData expected;
        const Geometry onGrid = OnGridOf(reduced, whole);
        ASSERT_TRUE(fresh.Build(onGrid.vertices, onGrid.indices, ArenaSettings(), expected));
        ASSERT_GT(expected.polygonCount, 0);
        EXPECT_TRUE(SameTile(tile, expected)) << "without the tile at " << gone.x << ", " << gone.z;
        EXPECT_TRUE(rebuilt.reusedLastBuild()) << "without the tile at " << gone.x << ", " << gone.z;
    }
}
