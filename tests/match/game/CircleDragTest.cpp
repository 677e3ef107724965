#include "tests/match/support/CircleDrag.h"

#include "tests/screens/hud/HudScene.h"

#include "engine/input/ScriptedInput.h"

namespace {

class CircleDragTest : public hudtest::HudScene {
protected:
    void TearDown() override {
        engine::ScriptedInput::Deactivate();
        HudScene::TearDown();
    }
};

TEST_F(CircleDragTest, ASidewaysDragWalksAlongTheRingWhileTheViewTurnsCalmly) {
    for (float finger : {-60.f, 60.f}) {
        SCOPED_TRACE(testing::Message() << "finger " << finger << " px sideways");
        circledrag::Layout layout;
        layout.fingerPixels = finger;
        const circledrag::Drag drag = circledrag::MeasureSidewaysDrag(1, layout);
        ASSERT_EQ(drag.error, "");
        // The player starts out on the ring, where a metre of walking turns the view a fraction of what
        // it turns near the centre.
        EXPECT_GT(drag.startRadius, 5.5f);
        EXPECT_LT(drag.startRadius, 8.5f);
        // Round the ring, not pressed out to its rim nor circling the middle: the rig turns close
        // enough behind the walk that the drag stays near the ring's tangent.
        EXPECT_GT(drag.arc, 45.f);
        EXPECT_LT(drag.drift, 1.5f);
        EXPECT_TRUE(drag.onDeck);
        EXPECT_LT(drag.viewTurn, 65.f);
        EXPECT_LT(drag.peakRate, 40.f);
        EXPECT_LT(drag.screenX, 0.5f) << "the player stays near the middle of the picture";
        TearDown();
        SetUp();
    }
}

} // namespace
