/*
 * Drives the pointer queries with scripted touches through press, hold and release, once on the
 * game world and once on a panel. A scripted change is followed by a frame before the queries are
 * asked, as they read the input state of the current frame. Touches on the panel must not count as
 * touches of the world.
 */
#include "framework/utilities/InputUtils.h"

#include "tests/engine/ui/UiFixture.h"

#include "engine/input/Input.h"

using namespace tarvix::common;
using engine::ScriptedInput;
using engine::TouchPhase;

namespace {

/// A 200×200 panel in the middle of the screen; everything else is the game world.
class InputUtilsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Box("panel", {0.f, 0.f}, {200.f, 200.f});
        Frames(1);
    }
    // Both points are computed when the fixture is constructed, before SetUp runs, so Pixel must
    // not rely on anything created there. The panel reaches 100 units from the centre, which
    // leaves (300, 600) well outside.
    const engine::Vector2 onPanel = Pixel({0.f, 0.f});
    const engine::Vector2 onWorld = Pixel({300.f, 600.f});
};

} // namespace

TEST_F(InputUtilsTest, ATouchOnTheWorldIsSeenThroughItsPhases) {
    ScriptedInput::Press(onWorld);
    Frames(1);
    EXPECT_TRUE(InputUtils::PointerDown());
    EXPECT_TRUE(InputUtils::PointerOverNothing(TouchPhase::Began));
    EXPECT_TRUE(InputUtils::PointerOverNothing(engine::Input::GetTouch(0), TouchPhase::Began));
    EXPECT_FALSE(InputUtils::PointerUp());
    EXPECT_FALSE(InputUtils::IsPointerOverUIObject());
    EXPECT_TRUE(InputUtils::PointerHoldOverNothing());
    // Held: no longer a new touch.
    Frames(1);
    EXPECT_FALSE(InputUtils::PointerDown());
    EXPECT_TRUE(InputUtils::PointerHoldOverNothing());
    ScriptedInput::Release();
    Frames(1);
    EXPECT_TRUE(InputUtils::PointerUp());
    EXPECT_TRUE(InputUtils::PointerUpOverNothing());
    EXPECT_FALSE(InputUtils::PointerHoldOverNothing());
}

TEST_F(InputUtilsTest, ATouchOnTheInterfaceIsNeverOverNothing) {
    ScriptedInput::Press(onPanel);
    Frames(1);
    // Proves that the touch arrived, so the false answers below come from the panel and not from
    // missing input.
    EXPECT_EQ(engine::Input::touchCount(), 1);
    EXPECT_FALSE(InputUtils::PointerDown());
    EXPECT_FALSE(InputUtils::PointerOverNothing(TouchPhase::Began));
    EXPECT_FALSE(InputUtils::PointerOverNothing(engine::Input::GetTouch(0)));
    EXPECT_TRUE(InputUtils::IsPointerOverUIObject());
    EXPECT_FALSE(InputUtils::PointerHoldOverNothing());
    ScriptedInput::Release();
    Frames(1);
    // The release is hidden as well: PointerUp, like PointerDown, leaves out touches on the
    // interface.
    EXPECT_FALSE(InputUtils::PointerUp());
    EXPECT_FALSE(InputUtils::PointerUpOverNothing());
}

TEST_F(InputUtilsTest, DownAndUpNeedExactlyOneTouch) {
    // With no touch at all the queries answer false.
    EXPECT_FALSE(InputUtils::PointerDown());
    EXPECT_FALSE(InputUtils::PointerOverNothing(TouchPhase::Began));
    ScriptedInput::Press(onWorld, 0);
    // The second finger is off the panel too, so only the number of touches can make PointerDown
    // false.
    ScriptedInput::Press(Pixel({-300.f, -600.f}), 1);
    Frames(1);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_FALSE(InputUtils::PointerDown());
    // The first of several touches still counts for PointerOverNothing.
    EXPECT_TRUE(InputUtils::PointerOverNothing(TouchPhase::Began));
}
