#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

/// A 400×600 viewport holding a column of ten 100-unit rows (1000 units of content), top aligned.
class ScrollRectTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Image* view = Box("scroll", {0.f, 0.f}, {400.f, 600.f});
        view->gameObject().AddComponent<RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = Place("content", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f},
                        &view->gameObject());
        auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
        column->childControlWidth = true;
        column->childControlHeight = true;
        column->childForceExpandWidth = true;
        content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            Image* row = Box("row", {0.f, 0.f}, {0.f, 0.f}, &content->gameObject());
            row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 100.f;
            auto* button = row->gameObject().AddComponent<Button>();
            button->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll->content = content;
        Canvas::ForceUpdateCanvases();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

} // namespace

TEST_F(ScrollRectTest, StartsAtTheTopAndSetsPositionsBothWays) {
    EXPECT_FLOAT_EQ(content->size().y, 1000.f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
    struct Case {
        float position;
        float contentY; // anchored position of the content's top edge
    };
    for (const Case c : {Case{0.f, 400.f}, Case{0.5f, 200.f}, Case{1.f, 0.f}, Case{0.25f, 300.f}}) {
        scroll->SetVerticalNormalizedPosition(c.position);
        EXPECT_NEAR(content->anchoredPosition.y, c.contentY, 1e-3f) << c.position;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-4f);
    }
}

TEST_F(ScrollRectTest, DragMovesTheContentAndDoesNotClickARow) {
    scroll->inertia = false;
    int changes = 0;
    scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });
    // Drag up by 200 pixels starting on the first row.
    ScriptedInput::Drag(Pixel({0.f, 250.f}), Pixel({0.f, 450.f}), 10);
    Frames(14);
    EXPECT_TRUE(clicked.empty());
    EXPECT_GT(changes, 0);
    // The content followed the finger from where the drag began: the first 20-pixel step passed the
    // threshold.
    EXPECT_NEAR(content->anchoredPosition.y, 180.f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - content->anchoredPosition.y / 400.f, 1e-3f);
    // A tap on the row now under the finger clicks that row: row 3 covers [-300, -400] of the content.
    ScriptedInput::Tap(Pixel({0.f, 300.f - 350.f + content->anchoredPosition.y}));
    Frames(3);
    EXPECT_EQ(clicked, std::vector<int>{3});
}

TEST_F(ScrollRectTest, ElasticEdgeSpringsBackAndClampedStops) {
    // Pulling the list down past its top stretches it less than the finger moved, then it returns.
    ScriptedInput::Drag(Pixel({0.f, 0.f}), Pixel({0.f, -310.f}), 10);
    Frames(11);
    const float pulled = -content->anchoredPosition.y;
    EXPECT_GT(pulled, 0.f);
    EXPECT_LT(pulled, 300.f);
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    ScriptedInput::Drag(Pixel({0.f, 0.f}), Pixel({0.f, 2000.f}), 10);
    Frames(12);
    EXPECT_NEAR(content->anchoredPosition.y, 400.f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(ScrollRectTest, InertiaKeepsItMovingAfterAFlick) {
    ScriptedInput::Drag(Pixel({0.f, -100.f}), Pixel({0.f, 100.f}), 4);
    Frames(5);
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0.f);
    Frames(20);
    EXPECT_GT(content->anchoredPosition.y, released);
    // It slows down and stops (inside the bounds).
    Frames(400);
    EXPECT_EQ(scroll->velocity(), Vector2(0.f));
    EXPECT_LE(content->anchoredPosition.y, 400.5f);
}

TEST_F(ScrollRectTest, WheelScrollsTheHoveredList) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    ScriptedInput::MoveMouse(Pixel({0.f, 0.f}));
    ScriptedInput::Scroll({0.f, -2.f});
    Frames(2);
    EXPECT_NEAR(content->anchoredPosition.y, 2.f * scroll->scrollSensitivity, 1e-3f);
    // Turning it away from the user at the top stays at the top.
    ScriptedInput::Scroll({0.f, 10.f});
    Frames(2);
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 1e-3f);
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportCannotBeTapped) {
    // Row 7 lies below the viewport (content from -700 to -800); a tap there reaches nothing.
    ScriptedInput::Tap(Pixel({0.f, 300.f - 750.f}));
    Frames(3);
    EXPECT_TRUE(clicked.empty());
}
