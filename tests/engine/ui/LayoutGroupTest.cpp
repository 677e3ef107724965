/*
 * Checks where vertical, horizontal and grid groups put their children and how a size fitter
 * resizes its own rectangle. The tests build a panel or label, set options, force a canvas update
 * and compare the result with values worked out by hand. World rectangles are in pixels with y
 * growing upwards from the lower edge, so children stacked from the top have falling y values.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <vector>

using namespace engine;

namespace {

class LayoutGroupTest : public uitest::UiFixture {
protected:
    /// A 600×400 panel centred on the canvas: its lower-left corner is at pixel (240, 760).
    GameObject* Panel() {
        return &Place("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 400.f})
                    ->gameObject();
    }
    // The groups place children in the order they are created here, so index i of the result is
    // also the i-th slot or cell.
    std::vector<RectTransform*> Children(GameObject* parent, std::vector<Vector2> sizes) {
        std::vector<RectTransform*> out;
        for (Vector2 size : sizes)
            out.push_back(Place("child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size, parent));
        return out;
    }
    // Forces the update before reading; options or children changed since the last one might
    // otherwise not show in the rectangle.
    static Rect At(RectTransform* r) {
        Canvas::ForceUpdateCanvases();
        return r->worldRect();
    }
};

void ExpectRect(const Rect& a, const Rect& e, const char* what) {
    EXPECT_NEAR(a.x, e.x, 0.01f) << what;
    EXPECT_NEAR(a.y, e.y, 0.01f) << what;
    EXPECT_NEAR(a.width, e.width, 0.01f) << what;
    EXPECT_NEAR(a.height, e.height, 0.01f) << what;
}

} // namespace

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    GameObject* panel = Panel();
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: 600 - 10 - 20 leaves 570 units across.
    group->padding = {10, 20, 30, 0};
    group->spacing = 5.f;
    group->childAlignment = TextAnchor::UpperCenter;
    auto kids = Children(panel, {{100.f, 50.f}, {200.f, 60.f}});
    // Top edge at 1160; padding 30 from the top; centred in the 570 units between the side paddings.
    ExpectRect(At(kids[0]), {240.f + 10.f + (570.f - 100.f) / 2.f, 1160.f - 30.f - 50.f, 100.f, 50.f},
               "first");
    ExpectRect(At(kids[1]), {240.f + 10.f + (570.f - 200.f) / 2.f, 1160.f - 30.f - 55.f - 60.f, 200.f, 60.f},
               "second");
    // An inactive child or one that ignores layout takes no room.
    kids[0]->gameObject().SetActive(false);
    // The hidden child's 50 units and the 5 of spacing both vanish, so this child's top edge rises
    // from 1075 to 1130.
    ExpectRect(At(kids[1]), {240.f + 10.f + 185.f, 1160.f - 30.f - 60.f, 200.f, 60.f}, "alone");
}

TEST_F(LayoutGroupTest, HorizontalGroupControlsAndExpandsChildSizes) {
    GameObject* panel = Panel();
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    group->spacing = 20.f;
    auto kids = Children(panel, {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}});
    kids[0]->gameObject().AddComponent<LayoutElement>()->preferredWidth = 100.f;
    // 600 - 2 × 20 spacing = 560; 100 preferred + 460 shared equally among three flexible children.
    const float share = 460.f / 3.f;
    ExpectRect(At(kids[0]), {240.f, 760.f, 100.f + share, 400.f}, "first");
    ExpectRect(At(kids[1]), {240.f + 100.f + share + 20.f, 760.f, share, 400.f}, "second");
    // Starts at 686.67 and is 153.33 wide, so it ends at 840, the panel's right edge: widths and
    // gaps fill the 600 units exactly.
    ExpectRect(At(kids[2]), {240.f + 100.f + 2.f * share + 40.f, 760.f, share, 400.f}, "third");
}

TEST_F(LayoutGroupTest, GridFillsRowsWithAFixedColumnCount) {
    GameObject* panel = Panel();
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100.f, 80.f};
    grid->spacing = {10.f, 20.f};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto kids = Children(panel, std::vector<Vector2>(5, Vector2(10.f, 10.f)));
    ExpectRect(At(kids[0]), {240.f, 1080.f, 100.f, 80.f}, "0");
    int columns = 0, rows = 0;
    grid->GridSize(columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    ExpectRect(At(kids[2]), {240.f + 220.f, 1080.f, 100.f, 80.f}, "2");
    // Index 4 falls in row 4 / 3 = 1 and column 4 % 3 = 1: one step of 100 + 10 to the right and
    // one of 80 + 20 down. The cell size replaces the child's own 10×10.
    ExpectRect(At(kids[4]), {240.f + 110.f, 1080.f - 100.f, 100.f, 80.f}, "4");
    // Its preferred height is what a size fitter gives the panel.
    panel->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    // Two rows of 80 and one gap of 20 give 180, down from the panel's 400.
    EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->size().y, 180.f);
}

TEST_F(LayoutGroupTest, SizeFitterGrowsALabelWithItsText) {
    RectTransform* r = Place("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    auto* text = r->gameObject().AddComponent<Text>();
    text->fontSize = 40.f;
    text->text = "Hello";
    auto* fitter = r->gameObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    const Vector2 one = r->size();
    // The width depends on the font's glyphs, so it is only bounded; the height is exact, one line
    // of 40 here and two lines, 80, after the line break.
    EXPECT_GT(one.x, 60.f);
    EXPECT_FLOAT_EQ(one.y, 40.f);
    text->text = "Hello\nHello again";
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(r->size().x, one.x);
    EXPECT_FLOAT_EQ(r->size().y, 80.f);
}
