#include "engine/navigation/NavMesh.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class NavMeshCellCountTest : public testsupport::EngineTest {};

// A lone 1 m square floor at 0.1 m cells with no agent radius is one region of exactly 100 cells.
// Areas in square metres turn into cell counts; 1.01 m² must mean 101 cells, not the 100 that
// float division truncates to.
TEST_F(NavMeshCellCountTest, MinimumRegionAreaCountsWholeCells) {
    const std::vector<Vector3> vertices = {
        {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, {0.f, 0.f, 1.f}};
    const std::vector<int> indices = {0, 2, 1, 0, 3, 2};
    const struct {
        float minRegionArea;
        bool kept;
    } cases[] = {{0.99f, true}, {1.f, true}, {1.01f, false}, {1.1f, false}};
    for (const auto& c : cases) {
        NavMeshBuildSettings settings;
        settings.agentRadius = 0.f;
        settings.cellSize = 0.1f;
        settings.cellHeight = 0.1f;
        settings.minRegionArea = c.minRegionArea;
        ASSERT_TRUE(NavMesh::BuildNavMesh(vertices, indices, settings));
        EXPECT_EQ(NavMesh::hasNavMesh(), c.kept) << "minimum region " << c.minRegionArea << " m²";
    }
}

} // namespace
