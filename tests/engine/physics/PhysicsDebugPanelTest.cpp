#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/RecordingCanvas.h"

using namespace engine;

namespace {

class PhysicsDebugPanelTest : public physicstest::PhysicsTest {};

TEST_F(PhysicsDebugPanelTest, ShowsEveryBodyAsABoxAndTheContactsOfAResting) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    Ball("Ball", {0.f, 0.5f, 0.f});
    Steps(10);
    testsupport::RecordingCanvas canvas;
    canvas.DrawPanel("Physics");
    EXPECT_TRUE(canvas.HasLine("bodies 2"));
    EXPECT_TRUE(canvas.HasLine("Ground: static"));
    EXPECT_TRUE(canvas.HasLine("Ball: dynamic"));
    EXPECT_EQ(canvas.SegmentsOf({0.6f, 0.6f, 0.6f, 1.f}), 12); // the ground's box
    EXPECT_EQ(canvas.SegmentsOf({0.2f, 1.f, 0.3f, 1.f}), 12);  // the ball's
    // The resting ball touches the ground: a red cross per contact point.
    const int contactLines = canvas.SegmentsOf({1.f, 0.2f, 0.2f, 1.f});
    EXPECT_GT(contactLines, 0);
    EXPECT_EQ(contactLines % 3, 0);
}

} // namespace
