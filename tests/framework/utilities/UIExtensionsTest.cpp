#include "framework/utilities/UIExtensions.h"

#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <vector>

using namespace tarvix::common;
using engine::RectTransform;
using engine::Vector2;

namespace {

/// A 400×600 viewport over a column of rows 100 units high, starting at the top.
class UIExtensionsTest : public uitest::UiFixture {
protected:
    void Build(int rowCount) {
        engine::Image* view = Box("scroll", {0.f, 0.f}, {400.f, 600.f});
        view->gameObject().AddComponent<engine::RectMask2D>();
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        content = Place("content", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f},
                        &view->gameObject());
        auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
        column->childControlWidth = true;
        column->childControlHeight = true;
        column->childForceExpandWidth = true;
        content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < rowCount; ++i) {
            engine::Image* row = Box("row", {0.f, 0.f}, {0.f, 0.f}, &content->gameObject());
            row->gameObject().AddComponent<engine::LayoutElement>()->preferredHeight = 100.f;
            rows.push_back(row->rectTransform());
        }
        scroll->content = content;
        engine::Canvas::ForceUpdateCanvases();
    }
    float Position() const { return scroll->verticalNormalizedPosition(); }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
};

/// Runs routines for the test.
class Runner : public engine::Behaviour {};

} // namespace

TEST_F(UIExtensionsTest, BoundsAreMeasuredInTheTargetsSpace) {
    Build(10);
    const engine::Bounds first = UIExtensions::TransformBoundsTo(rows[0], scroll->transform());
    EXPECT_NEAR(first.min.x, -200.f, 1e-3f);
    EXPECT_NEAR(first.max.x, 200.f, 1e-3f);
    EXPECT_NEAR(first.min.y, 200.f, 1e-3f);
    EXPECT_NEAR(first.max.y, 300.f, 1e-3f);
    const engine::Bounds none = UIExtensions::TransformBoundsTo(nullptr, scroll->transform());
    EXPECT_EQ(none.min, engine::Vec3::zero);
    EXPECT_EQ(none.max, engine::Vec3::zero);
    // 1000 units of content in a 600 unit view: 100 units are a quarter of the scroll range.
    EXPECT_FLOAT_EQ(UIExtensions::NormalizeScrollDistance(*scroll, RectTransform::Axis::Vertical, 100.f),
                    0.25f);
    // Across, the content is as wide as the view: there is nothing to scroll.
    EXPECT_EQ(UIExtensions::NormalizeScrollDistance(*scroll, RectTransform::Axis::Horizontal, 100.f), 0.f);
}

TEST_F(UIExtensionsTest, ScrollToCenterCentresARowWithinTheRange) {
    Build(10);
    struct Case {
        int row;
        float position;
    };
    // Row i's centre lies 50 + 100 i below the content's top; the view's centre 300 below its own.
    const Case cases[] = {{4, 0.625f}, {4, 0.625f}, {3, 0.875f}, {0, 1.f}, {9, 0.f}, {5, 0.375f}};
    for (const Case c : cases) {
        UIExtensions::ScrollToCenter(*scroll, *rows[c.row]);
        EXPECT_NEAR(Position(), c.position, 1e-4f) << "row " << c.row;
    }
}

TEST_F(UIExtensionsTest, ContentShorterThanTheViewStaysWhereItIs) {
    Build(3);
    const float before = Position();
    UIExtensions::ScrollToCenter(*scroll, *rows[2]);
    EXPECT_TRUE(std::isfinite(Position()));
    EXPECT_EQ(Position(), before);
}

TEST_F(UIExtensionsTest, SmoothScrollStepsBySpeedAndStopsShortOfTheGoal) {
    Build(10);
    auto* runner = canvasObject->AddComponent<Runner>();
    Frames(1); // a frame of 1/60 s: each step moves at most 2/60
    runner->StartCoroutine(UIExtensions::ScrollToCenterSmooth(scroll, rows[4], 2.f));
    EXPECT_NEAR(Position(), 1.f - 1.f / 30.f, 1e-4f);
    Frames(10);
    // Eleven steps bring it within 0.01 of 0.625; it stops there without snapping.
    const float stopped = Position();
    EXPECT_NEAR(stopped, 1.f - 11.f / 30.f, 1e-3f);
    Frames(5);
    EXPECT_EQ(Position(), stopped);
}
