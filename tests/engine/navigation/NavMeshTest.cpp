/*
 * Tests the mesh that NavMesh holds globally: a test builds it from platforms or raw triangles,
 * then checks what paths, samples, raycasts and the triangulation report. A build has to come
 * before the queries, since they read whatever mesh was built last, and a later successful build
 * replaces it. The return value, the status or hit record and the log are checked separately,
 * because a build can succeed with an empty mesh and a path can be found yet stop short. Expected
 * positions follow from platform sizes less the agent radius, within the two tolerances below.
 */
#include "tests/engine/navigation/NavigationScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using navigationtest::AppendBox;
using navigationtest::Platform;
using navigationtest::RingArena;

namespace {

class NavMeshTest : public navigationtest::NavigationTest {};

// With the default agent (radius 0.5) the 3 x 3 centre platform is walkable over [-1, 1]²; edges
// land on the voxel grid and contours are simplified, so edges are good to about a cell.
constexpr float EdgeTolerance = 0.15f;
// Also serves as the distance allowance for points well inside a platform, which are not shifted
// by the rounding of edges.
constexpr float HeightTolerance = 0.1f;

// Works from the vertices back to the platforms: each vertex has to lie on one, and no platform
// may be left without vertices.
TEST_F(NavMeshTest, RingArenaBuildsAnErodedMeshOnEveryPlatform) {
    const std::vector<Platform> arena = RingArena();
    ASSERT_TRUE(Build(arena));
    ASSERT_TRUE(NavMesh::hasNavMesh());

    const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(mesh.indices.empty());
    // One area per triangle, three indices per triangle.
    EXPECT_EQ(mesh.indices.size(), mesh.areas.size() * 3);
    std::vector<int> verticesPerPlatform(arena.size(), 0);
    for (const Vector3& v : mesh.vertices) {
        // On a top face, and an agent radius (less a cell) inside its edges.
        EXPECT_NEAR(v.y, 0.f, HeightTolerance);
        // Stays -1 when no platform covers the vertex. The margin is 0.5 - 0.15 = 0.35 m, so a
        // mesh that was not eroded would fail here.
        int covering = -1;
        for (std::size_t i = 0; i < arena.size(); ++i)
            if (arena[i].Covers(v, 0.5f - EdgeTolerance)) covering = static_cast<int>(i);
        // Has to be an ASSERT: going on with -1 would index the counters out of bounds.
        ASSERT_GE(covering, 0) << "vertex off every platform at " << v.x << ", " << v.z;
        ++verticesPerPlatform[covering];
    }
    // Four corners are the least a rectangular top can have; a platform missing from the mesh
    // would show up as 0.
    for (std::size_t i = 0; i < arena.size(); ++i)
        EXPECT_GE(verticesPerPlatform[i], 4) << "platform " << i;
    for (int index : mesh.indices)
        ASSERT_TRUE(index >= 0 && index < static_cast<int>(mesh.vertices.size()));
    // Area 0 is bit 0 of an area mask, which is why the sampling test below searches with mask 1
    // and expects it back in the hit.
    for (int area : mesh.areas)
        EXPECT_EQ(area, 0);
}

// CalculatePath returns true for a partial path too, so a caller that needs to arrive must look at
// the status and not only at the result.
TEST_F(NavMeshTest, PathToAnotherIslandIsPartialAndEndsOnTheStartIsland) {
    const std::vector<Platform> arena = RingArena();
    ASSERT_TRUE(Build(arena));
    const Platform& start = arena[0];
    NavMeshPath path;

    // Across the start platform: complete, from the start to the target.
    ASSERT_TRUE(NavMesh::CalculatePath(start.center, start.center + Vector3(0.8f, 0.f, 0.5f),
                                       NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(glm::distance(path.corners.front(), start.center), 0.f, HeightTolerance);
    EXPECT_NEAR(glm::distance(path.corners.back(), start.center + Vector3(0.8f, 0.f, 0.5f)), 0.f,
                HeightTolerance);

    // To every other island: never complete, and it stops on the start island.
    for (std::size_t i = 1; i < arena.size(); ++i) {
        // The same path object goes through every call, so each one must overwrite the status and
        // corners of the call before.
        EXPECT_TRUE(NavMesh::CalculatePath(start.center, arena[i].center, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "platform " << i;
        ASSERT_FALSE(path.corners.empty());
        EXPECT_TRUE(start.Covers(path.corners.back())) << "platform " << i;
    }

    // From water: no path at all.
    EXPECT_FALSE(NavMesh::CalculatePath({0.f, 0.f, 2.6f}, start.center, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // The path still held the corners of the last partial result, so this shows that a failed call
    // clears them.
    EXPECT_TRUE(path.corners.empty());
}

// The straight line would cross x = -4 at about z = -2.2, inside the wall's span, so a complete
// path has to bend.
TEST_F(NavMeshTest, PathAroundAWallTurnsAtItsEnd) {
    ASSERT_TRUE(Build(navigationtest::BridgeArena()));
    NavMeshPath path;
    // From west of the wall (x = -4, z from -3 to -1) to the east platform: around the wall's north end.
    ASSERT_TRUE(NavMesh::CalculatePath({-6.5f, 0.f, -2.3f}, {5.f, 0.f, -2.f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, at least one turn and the end.
    ASSERT_GE(path.corners.size(), 3u);
    bool passedNorthOfWall = false;
    // One corner with x between -5 and -3 and z above -1 is enough; the exact turning point
    // depends on the voxel grid.
    for (const Vector3& c : path.corners)
        passedNorthOfWall = passedNorthOfWall || (std::abs(c.x + 4.f) < 1.f && c.z > -1.f);
    EXPECT_TRUE(passedNorthOfWall);
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheRadiusOnly) {
    ASSERT_TRUE(Build(RingArena()));
    struct Case {
        const char* what;
        Vector3 source;
        float maxDistance;
        int areaMask;
        bool found;
        Vector3 expected;
    };
    // The centre platform ends at x = 1.5 and its mesh at about x = 1, so a source at x = 1.6 is
    // 0.6 m away: found with a radius of 1, missed with 0.5. Height counts as well: 5 m up is
    // beyond a radius of 2.
    const Case cases[] = {
        {"above the centre", {0.f, 0.5f, 0.f}, 1.f, NavMesh::AllAreas, true, {0.f, 0.f, 0.f}},
        {"on the mesh", {0.5f, 0.f, 0.2f}, 0.1f, NavMesh::AllAreas, true, {0.5f, 0.f, 0.2f}},
        {"beside the edge, in reach", {1.6f, 0.f, 0.f}, 1.f, NavMesh::AllAreas, true, {1.f, 0.f, 0.f}},
        {"beside the edge, out of reach", {1.6f, 0.f, 0.f}, 0.5f, NavMesh::AllAreas, false, {}},
        {"high above", {0.f, 5.f, 0.f}, 2.f, NavMesh::AllAreas, false, {}},
        {"walkable area only", {0.f, 0.5f, 0.f}, 1.f, 1, true, {0.f, 0.f, 0.f}},
        {"no area in the mask", {0.f, 0.5f, 0.f}, 1.f, 0, false, {}},
        {"negative radius", {0.f, 0.f, 0.f}, -1.f, NavMesh::AllAreas, false, {}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.areaMask), c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        // A miss has no expected position, and an unexpected one has already been reported above.
        if (!c.found || !hit.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, EdgeTolerance) << c.what;
        EXPECT_NEAR(hit.position.y, c.expected.y, HeightTolerance) << c.what;
        EXPECT_NEAR(hit.position.z, c.expected.z, EdgeTolerance) << c.what;
        // The distance is measured in three dimensions from the source, so the point 0.5 m above
        // the centre gives about 0.5 and not 0.
        EXPECT_NEAR(hit.distance, glm::distance(c.source, hit.position), 1e-4f) << c.what;
        EXPECT_LE(hit.distance, c.maxDistance) << c.what;
        EXPECT_GT(hit.normal.y, 0.99f) << c.what;
        EXPECT_EQ(hit.mask, 1) << c.what;
    }
}

// Raycast returns true when something blocks the way, the opposite of the other queries, where
// true means found.
TEST_F(NavMeshTest, RaycastStopsAtTheEdgeAndReachesTargetsOnTheMesh) {
    ASSERT_TRUE(Build(RingArena()));
    NavMeshHit hit;
    // Towards the water: stopped at the eroded edge, about 1 m out.
    EXPECT_TRUE(NavMesh::Raycast({0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 1.f, EdgeTolerance);
    EXPECT_NEAR(hit.distance, 1.f, EdgeTolerance);
    // The edge runs across the ray, so the normal lies along x; its sign is left open.
    EXPECT_NEAR(std::abs(hit.normal.x), 1.f, 1e-3f);
    // Within the platform: nothing in the way.
    EXPECT_FALSE(NavMesh::Raycast({0.f, 0.f, 0.f}, {0.5f, 0.f, 0.5f}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    // An unblocked ray reports its target as the position.
    EXPECT_NEAR(glm::distance(hit.position, Vector3(0.5f, 0.f, 0.5f)), 0.f, HeightTolerance);
    // From the water: no start polygon.
    EXPECT_FALSE(NavMesh::Raycast({0.f, 0.f, 2.6f}, {0.f, 0.f, 0.f}, hit, NavMesh::AllAreas));
    // The result is false here just as for a clear ray, so false alone does not prove that the
    // target can be reached.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, RebuildWithoutAPlatformDropsItsArea) {
    std::vector<Platform> arena = RingArena();
    ASSERT_TRUE(Build(arena));
    const unsigned before = NavMesh::Version();
    // Copied before the erase, which moves the later platforms down one place.
    const Vector3 gone = arena[3].center;
    ASSERT_TRUE(OnMesh(gone));

    arena.erase(arena.begin() + 3);
    ASSERT_TRUE(Build(arena));

    // The version grows with a rebuild, so code that remembers it can tell that the mesh has
    // changed.
    EXPECT_GT(NavMesh::Version(), before);
    EXPECT_FALSE(OnMesh(gone));
    for (const Platform& p : arena)
        EXPECT_TRUE(OnMesh(p.center));
    // Asks a new RingArena for platform 3, since that index in the shortened list is another
    // platform. Without a margin the whole top has to be free of vertices.
    for (const Vector3& v : NavMesh::CalculateTriangulation().vertices)
        EXPECT_FALSE(RingArena()[3].Covers(v));
}

TEST_F(NavMeshTest, ACeilingLowerThanAnAgentBlocksTheFloorBeneath) {
    struct Case {
        float slabBottom;
        bool floorUnderneath;
    };
    // Agents are 2 m tall: a slab 1 m up leaves no headroom, one 3 m up leaves plenty.
    for (const Case c : {Case{1.f, false}, Case{3.f, true}}) {
        // A platform's centre is on its top face, so a slab 0.2 m thick has its top at slabBottom
        // + 0.2: 1.2 for the low one, 3.2 for the high one.
        const std::vector<Platform> level = {{{0.f, 0.f, 0.f}, {10.f, 0.5f, 10.f}},
                                             {{0.f, c.slabBottom + 0.2f, 0.f}, {3.f, 0.2f, 3.f}}};
        ASSERT_TRUE(Build(level));
        NavMeshHit hit;
        // The 0.3 m radius reaches neither the slab's top nor the open floor 1.5 m to the side, so
        // a hit can only be the floor right underneath.
        EXPECT_EQ(NavMesh::SamplePosition({0.f, 0.f, 0.f}, hit, 0.3f, NavMesh::AllAreas), c.floorUnderneath)
            << "slab at " << c.slabBottom;
        EXPECT_TRUE(OnMesh({4.f, 0.f, 4.f}));
        EXPECT_TRUE(OnMesh({0.f, c.slabBottom + 0.2f, 0.f})) << "slab top at " << c.slabBottom;
    }
}

TEST_F(NavMeshTest, GeometryWithoutFloorsGivesAnEmptyMesh) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    AppendBox({{0.f, 0.f, 0.f}, {4.f, 0.5f, 4.f}}, vertices, indices);
    // Every face turned inside out: the top now faces down.
    for (std::size_t i = 0; i < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
    // Finding no floor is not a failure: the build returns true and leaves an empty mesh. Input
    // without triangles, below, is treated the same way.
    ASSERT_TRUE(NavMesh::BuildNavMesh(vertices, indices, {}));
    EXPECT_FALSE(NavMesh::hasNavMesh());
    EXPECT_TRUE(NavMesh::CalculateTriangulation().indices.empty());

    ASSERT_TRUE(NavMesh::BuildNavMesh({}, {}, {}));
    EXPECT_FALSE(NavMesh::hasNavMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, 0.f}, hit, 10.f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, UnusableTrianglesAreSkippedAndReported) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    AppendBox({{0.f, 0.f, 0.f}, {4.f, 0.5f, 4.f}}, vertices, indices);
    vertices.push_back({std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f});
    const int nan = static_cast<int>(vertices.size()) - 1;
    // Three bad triangles on top of a good box: an index past the end, a negative index and a
    // valid index to a vertex that is not a number.
    indices.insert(indices.end(), {0, 1, 999, 0, 1, -1, 0, 1, nan});

    ASSERT_TRUE(NavMesh::BuildNavMesh(vertices, indices, {}));
    EXPECT_TRUE(OnMesh({0.f, 0.f, 0.f}));
    // One message with the total, not one per triangle.
    EXPECT_EQ(log.Count("skipped 3 triangles"), 1);
}

TEST_F(NavMeshTest, BadSettingsFailAndKeepTheOldMesh) {
    ASSERT_TRUE(Build(RingArena()));
    struct Case {
        const char* what;
        NavMeshBuildSettings settings;
    };
    // Each of these spoils a single field and keeps the other defaults, so a failure can be put
    // down to that field.
    NavMeshBuildSettings noCell, flatAgent, wallSlope, negativeRadius, hugeGrid;
    noCell.cellSize = 0.f;
    flatAgent.agentHeight = 0.f;
    wallSlope.agentSlope = 90.f;
    negativeRadius.agentRadius = -1.f;
    hugeGrid.cellSize = 0.001f; // 10 m of platforms would need 10000 cells a side
    const Case cases[] = {{"cell size 0", noCell},
                          {"agent height 0", flatAgent},
                          {"slope 90", wallSlope},
                          {"negative radius", negativeRadius},
                          {"grid too big", hugeGrid}};
    for (const Case& c : cases) {
        // Cleared for each case, or the error of the case before would be counted too.
        log.Clear();
        // The new platform lies at z = 20, away from the ring, so the two checks on the mesh can
        // tell the old one from a replacement.
        EXPECT_FALSE(Build({{{0.f, 0.f, 20.f}, {10.f, 0.5f, 10.f}}}, c.settings)) << c.what;
        EXPECT_EQ(log.Count("Navigation mesh build failed", spdlog::level::err), 1) << c.what;
        EXPECT_TRUE(OnMesh({0.f, 0.f, 0.f})) << c.what;
        EXPECT_FALSE(OnMesh({0.f, 0.f, 20.f})) << c.what;
    }
}

TEST_F(NavMeshTest, NonFiniteQueriesFindNothing) {
    ASSERT_TRUE(Build(RingArena()));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad value per axis, so a check that skips a component, height included, would be
    // noticed.
    const Vector3 bad[] = {{nan, 0.f, 0.f}, {0.f, inf, 0.f}, {0.f, 0.f, -inf}};
    NavMeshHit hit;
    NavMeshPath path;
    for (const Vector3& p : bad) {
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 1.f, NavMesh::AllAreas));
        EXPECT_FALSE(NavMesh::CalculatePath(p, {0.f, 0.f, 0.f}, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::CalculatePath({0.f, 0.f, 0.f}, p, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::Raycast({0.f, 0.f, 0.f}, p, hit, NavMesh::AllAreas));
    }
    // An endless search radius is a search of everything.
    EXPECT_TRUE(NavMesh::SamplePosition({0.f, 50.f, 0.f}, hit, inf, NavMesh::AllAreas));
    // Found from 50 m up, which shows that an infinite radius is accepted although an infinite
    // coordinate is not.
    EXPECT_NEAR(hit.position.y, 0.f, HeightTolerance);
}

TEST_F(NavMeshTest, RemovingTheMeshLeavesNothingToQuery) {
    ASSERT_TRUE(Build(RingArena()));
    NavMesh::RemoveAllNavMeshData();
    EXPECT_FALSE(NavMesh::hasNavMesh());
    EXPECT_FALSE(OnMesh({0.f, 0.f, 0.f}));
    NavMeshPath path;
    // Both ends lie on the centre platform, where this path would exist before the removal.
    EXPECT_FALSE(NavMesh::CalculatePath({0.f, 0.f, 0.f}, {0.5f, 0.f, 0.f}, NavMesh::AllAreas, path));
}

} // namespace
