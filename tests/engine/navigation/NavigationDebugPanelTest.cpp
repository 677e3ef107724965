/*
 * Builds a small flat mesh, sends one of two agents across it, then draws the navigation panel
 * into a recording canvas and checks the text lines and the coloured segments against the agents
 * and the mesh.
 */
#include "tests/engine/navigation/NavigationScene.h"
#include "tests/support/RecordingCanvas.h"

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class NavigationDebugPanelTest : public navigationtest::NavigationTest {};

TEST_F(NavigationDebugPanelTest, DrawsTheMeshAndEachAgentsWayToItsDestination) {
    ASSERT_TRUE(Build({{{0.f, 0.f, 0.f}, {12.f, 0.5f, 12.f}}}));
    NavMeshAgent* walker = Agent("Walker", {-4.f, 0.f, -4.f});
    Agent("Idler", {4.f, 0.f, 4.f});
    Engine::RunFrames(2);
    ASSERT_TRUE(walker->SetDestination({4.f, 0.f, -4.f}));
    Engine::RunFrames(2);
    testsupport::RecordingCanvas canvas;
    canvas.DrawPanel("Navigation");
    EXPECT_TRUE(canvas.HasLine("agents 2"));
    EXPECT_TRUE(canvas.HasLine("Walker: 1 corners"));
    EXPECT_TRUE(canvas.HasLine("Idler: 0 corners"));
    const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
    // A triangulation holds three indices for a triangle, and a triangle drawn as an outline has
    // three edges, so the segment count equals the index count. An edge shared by two triangles is
    // counted twice.
    EXPECT_EQ(canvas.SegmentsOf({0.2f, 0.8f, 1.f, 0.6f}), static_cast<int>(mesh.indices.size()));
    // The walker's corner is its destination: one segment from where it stands to there.
    ASSERT_EQ(canvas.SegmentsOf({1.f, 0.6f, 0.1f, 1.f}), 1);
    for (const auto& s : canvas.segments) {
        if (s.color != Color(1.f, 0.6f, 0.1f, 1.f)) continue;
        EXPECT_NEAR(s.to.x, 4.f, 0.1f);
    }
}

} // namespace
