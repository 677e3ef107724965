#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Transform.h"

using namespace engine;

namespace {

class RectLayout : public uitest::UiFixture {};

Rect WorldRect(RectTransform* r) {
    Canvas::ForceUpdateCanvases();
    return r->worldRect();
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

} // namespace

TEST_F(RectLayout, ScalerMatchesWidthOrHeightAtTwoScreenSizes) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.f, 1.f},
        {540, 960, 0.f, 0.5f},
        {540, 960, 1.f, 0.5f},
        // A wider screen: 1440 / 1080 = 4/3 by width, 1920 / 1920 = 1 by height; halfway is the geometric
        // mean.
        {1440, 1920, 0.f, 4.f / 3.f},
        {1440, 1920, 1.f, 1.f},
        {1440, 1920, 0.5f, 1.1547005f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas covers the screen exactly, whatever its scale.
        ExpectRect(canvas->rectTransform()->worldRect(),
                   {0.f, 0.f, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST_F(RectLayout, AnchorsAndPivotPlaceRectanglesOnBothScreens) {
    // A bar stretched along the top, a corner badge at the bottom right, a centred panel.
    RectTransform* bar = Place("bar", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -20.f}, {-40.f, 100.f});
    RectTransform* badge = Place("badge", {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {-10.f, 10.f}, {50.f, 60.f});
    RectTransform* panel =
        Place("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 0.f}, {400.f, 200.f});
    // Full size: one canvas unit is one pixel.
    ExpectRect(WorldRect(bar), {20.f, 1800.f, 1040.f, 100.f});
    ExpectRect(WorldRect(badge), {1020.f, 10.f, 50.f, 60.f});
    ExpectRect(WorldRect(panel), {440.f, 860.f, 400.f, 200.f});
    // Half size: the same layout at half the pixels.
    Screen::SetSize(540, 960);
    ExpectRect(WorldRect(bar), {10.f, 900.f, 520.f, 50.f});
    ExpectRect(WorldRect(badge), {510.f, 5.f, 25.f, 30.f});
    ExpectRect(WorldRect(panel), {220.f, 430.f, 200.f, 100.f});
}

TEST_F(RectLayout, NestedRectanglesFollowTheirParent) {
    RectTransform* panel = Place("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, {400.f, 200.f});
    RectTransform* inner = Place("inner", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -20.f},
                                 &panel->gameObject());
    ExpectRect(WorldRect(inner), {550.f, 970.f, 380.f, 180.f});
    // Scaling the parent's Transform (a popup opening) scales the child around the parent's pivot.
    panel->transform().SetLocalScale(Vector3(0.5f));
    ExpectRect(WorldRect(inner), {545.f, 965.f, 190.f, 90.f});
}

TEST_F(RectLayout, MovingTheTransformIsAdoptedIntoTheAnchoredPosition) {
    RectTransform* panel =
        Place("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f});
    Canvas::ForceUpdateCanvases();
    // A tween or a tooltip moves the object in world space (pixels).
    panel->transform().SetPosition(Vector3(700.f, 1000.f, 0.f));
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(panel->anchoredPosition.x, 160.f, 1e-3f);
    EXPECT_NEAR(panel->anchoredPosition.y, 40.f, 1e-3f);
    ExpectRect(panel->worldRect(), {650.f, 950.f, 100.f, 100.f});
}

TEST_F(RectLayout, LayoutGroupEdgesAndSizeHelpers) {
    RectTransform* r = Place("r", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.f);
    EXPECT_FLOAT_EQ(r->size().x, 300.f);
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 50.f, 200.f);
    ExpectRect(WorldRect(r), {390.f, 1670.f, 300.f, 200.f});
}
