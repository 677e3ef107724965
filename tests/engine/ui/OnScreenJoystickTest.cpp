/*
 * Drives an on-screen joystick with scripted fingers and checks where its ring and knob appear and
 * what direction it reports. The first fixture builds the joystick by hand from boxes with a known
 * radius, while the last test loads the shipped prefab to check its wiring. Scripted actions queue
 * up and play one per frame, so the number of frames run before an expectation decides which
 * action it sees. Finger positions are screen pixels with y pointing up.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/content/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Selectable.h"

#include <glm/geometric.hpp>

using namespace engine;

namespace {

/// A full-screen joystick area with a 300-unit ring and a knob, radius 100 canvas units.
class OnScreenJoystickTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Anchors from corner to corner with no size delta stretch the area over the whole canvas.
        RectTransform* area = Place("joystick", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
        Image* ring = Box("ring", {0.f, 0.f}, {300.f, 300.f}, &area->gameObject());
        ring->raycastTarget = false;
        // The knob is a child of the ring, so it hides with the ring and is carried along when the
        // ring is pulled.
        Image* knob = Box("knob", {0.f, 0.f}, {120.f, 120.f}, &ring->gameObject());
        knob->raycastTarget = false;
        background = ring->rectTransform();
        handle = knob->rectTransform();
        stick = area->gameObject().AddComponent<OnScreenJoystick>();
        stick->background = background;
        stick->handle = handle;
        stick->radius = 100.f;
        // The tests expect the ring to be hidden as soon as SetUp returns, so the joystick gets
        // its first frame here.
        Frames(1);
    }
    bool shown() const { return background->gameObject().activeSelf(); }
    /// Screen pixel of the ring's centre.
    Vector2 ringCentre() const { return background->worldRect().center(); }
    Vector2 knobCentre() const { return handle->worldRect().center(); }

    OnScreenJoystick* stick = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

} // namespace

TEST_F(OnScreenJoystickTest, AppearsWhereTheFingerGoesDownAndFollowsTheDrag) {
    EXPECT_FALSE(shown());
    EXPECT_EQ(stick->Direction(), Vector2(0.f));

    ScriptedInput::Press({300.f, 500.f});
    Frames(1);
    ASSERT_TRUE(shown());
    ExpectNear(ringCentre(), {300.f, 500.f}, "ring under the finger");
    ExpectNear(knobCentre(), {300.f, 500.f}, "knob centred");
    EXPECT_EQ(stick->Direction(), Vector2(0.f));

    // Inside the radius the knob sits under the finger and the ring stays put.
    ScriptedInput::Move({330.f, 460.f});
    Frames(1);
    ExpectNear(ringCentre(), {300.f, 500.f}, "ring stays");
    ExpectNear(knobCentre(), {330.f, 460.f}, "knob under the finger");
    // The offset is (30, -40) pixels; at one pixel per unit, dividing by the radius of 100 gives
    // (0.3, -0.4).
    ExpectNear(stick->Direction(), {0.3f, -0.4f}, "direction is offset over radius");

    // Past the radius the knob stays on the rim and the ring is pulled along behind the finger.
    ScriptedInput::Move({600.f, 500.f});
    Frames(1);
    ExpectNear(knobCentre(), {600.f, 500.f}, "knob under the finger");
    EXPECT_NEAR(glm::length(stick->Direction()), 1.f, 1e-5f);
    // The ring trails the finger by exactly one radius.
    EXPECT_NEAR(glm::distance(ringCentre(), Vector2(600.f, 500.f)), 100.f, 0.01f);

    // Turning back answers at once: the ring was pulled, so a short move reverses the stick.
    const Vector2 centre = ringCentre();
    // Measured from the first press at x = 300, this finger position would still count as a push
    // to the right.
    ScriptedInput::Move(centre + Vector2(-50.f, 0.f));
    Frames(1);
    ExpectNear(stick->Direction(), {-0.5f, 0.f}, "reversed after a short move back");

    ScriptedInput::Release();
    Frames(1);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(stick->dragging());
    EXPECT_EQ(stick->Direction(), Vector2(0.f));
}

TEST_F(OnScreenJoystickTest, RadiusIsInCanvasUnitsOnAScaledScreen) {
    // Half the reference resolution: one canvas unit is half a pixel, the radius 50 pixels.
    Screen::SetSize(540, 960);
    Frames(1);
    ScriptedInput::Press({200.f, 200.f});
    ScriptedInput::Move({225.f, 200.f});
    ScriptedInput::Move({300.f, 200.f});
    // Two frames play the press and the first move; the second move waits for the next frame.
    Frames(2);
    ExpectNear(stick->Direction(), {0.5f, 0.f}, "25 pixels of 50");
    Frames(1);
    ExpectNear(stick->Direction(), {1.f, 0.f}, "clamped");
    // The finger is 100 pixels from the press, twice the 50-pixel radius, so the ring is pulled
    // from 200 to 250.
    EXPECT_NEAR(ringCentre().x, 250.f, 0.01f);
}

TEST_F(OnScreenJoystickTest, IgnoresPressesOnWidgetsAndSecondFingers) {
    Box("button", {0.f, 0.f}, {200.f, 200.f})->gameObject().AddComponent<Selectable>();
    Frames(1);
    ScriptedInput::Tap(Pixel({0.f, 0.f}));
    // Checked while the tap is still held down, since a released joystick would be hidden anyway.
    Frames(1);
    EXPECT_FALSE(shown()) << "a press on a button is not a drag";
    Frames(1);

    ScriptedInput::Press({300.f, 300.f}, 0);
    Frames(1);
    ScriptedInput::Press({800.f, 1500.f}, 1);
    ScriptedInput::Move({900.f, 1500.f}, 1);
    Frames(2);
    ExpectNear(ringCentre(), {300.f, 300.f}, "the second finger moves nothing");
    EXPECT_EQ(stick->Direction(), Vector2(0.f));

    // The first finger lifting ends the drag even while the second stays down.
    ScriptedInput::Release(0);
    Frames(1);
    // The finger still held down does not take over the stick.
    EXPECT_FALSE(shown());
    ScriptedInput::Release(1);
    Frames(1);
    EXPECT_FALSE(shown());
}

namespace {
// A separate fixture keeps the hand-built joystick off the canvas, so only the prefab answers the
// press.
class ShippedJoystick : public uitest::UiFixture {};
} // namespace

TEST_F(ShippedJoystick, OpensUnderTheFingerWithItsPictures) {
    auto* prefab = Resources::Load<GameObject>("Prefabs/Joystick/Joystick");
    ASSERT_NE(prefab, nullptr);
    auto* stick = Instantiate(*prefab, &canvasObject->transform())->GetComponent<OnScreenJoystick>();
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->background && stick->handle);
    EXPECT_TRUE(stick->background->gameObject().GetComponent<Image>()->sprite);
    EXPECT_TRUE(stick->handle->gameObject().GetComponent<Image>()->sprite);
    Frames(1);
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
    ScriptedInput::Press({400.f, 400.f});
    ScriptedInput::Move({460.f, 400.f});
    Frames(2);
    EXPECT_TRUE(stick->background->gameObject().activeSelf());
    ExpectNear(stick->background->worldRect().center(), {400.f, 400.f}, "ring under the press");
    // The radius comes from the prefab here: 60 / 120 = 0.5.
    ExpectNear(stick->Direction(), {0.5f, 0.f}, "60 pixels of a 120-unit radius");
}
