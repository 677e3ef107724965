/*
 * Checks where text labels tied to world objects land on a portrait screen. The shared setup puts
 * a camera and one labelled object ten units in front of it, and each test moves, rewrites or
 * crowds that label. Results are read in two ways: from the label's own placement calls, which
 * answer at once, and from the triangles of the last drawn frame, which need a frame to be run
 * first.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TextMesh3DTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(540, 960);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        GameObject* body = GameObject::Create("Bot");
        // The camera stays where it was created, so z = 10 is in front of it and z = -10, used
        // later, is behind it.
        body->transform().SetPosition({0.f, 0.f, 10.f});
        label = body->AddComponent<TextMesh3D>();
        label->text = "Bot 7";
        label->offset = {0.f, 1.f, 0.f};
    }
    TextMesh3D* label = nullptr;
};

} // namespace

TEST_F(TextMesh3DTest, FollowsItsObjectOnTheScreenAndHidesBehindTheCamera) {
    Vector2 at;
    ASSERT_TRUE(label->ScreenPosition(at));
    // The object sits at x = 0, so its label falls on the middle column: 540 / 2 = 270. Screen y
    // grows upwards, hence a point above the centre has y over 480.
    EXPECT_NEAR(at.x, 270.f, 0.5f);
    EXPECT_GT(at.y, 480.f); // one unit above the object's centre
    Frames(1);
    const UiDrawList& frame = UiRenderer::lastFrame();
    // Four glyphs (the space draws nothing), each over an outline of four copies: two triangles a quad.
    EXPECT_EQ(frame.triangleCount(), 2u * 4u * 5u);
    // The bounds start inverted, so the first vertex replaces both of them.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UiBatch& b : frame.batches())
        for (const UiVertex& v : b.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    // The text is centred over the point and stands on it.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, at.x, 4.f);
    EXPECT_GE(lo.y, at.y - 12.f);
    // Behind the camera nothing is drawn.
    label->transform().SetPosition({0.f, 0.f, -10.f});
    EXPECT_FALSE(label->ScreenPosition(at));
    Frames(1);
    EXPECT_EQ(UiRenderer::lastFrame().triangleCount(), 0u);
}

TEST_F(TextMesh3DTest, NamesAreNotReadAsMarkupAndScaleWithTheScreen) {
    label->text = "<size=200>x";
    // With a transparent outline the four extra copies are not drawn, leaving one quad a glyph.
    label->outlineColor.a = 0.f;
    Frames(1);
    // The text has 11 characters and all are drawn. Read as markup, it would leave just the x,
    // which is 2 triangles.
    EXPECT_EQ(UiRenderer::lastFrame().triangleCount(), 2u * 11u);
    const float small = label->pixelSize();
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(label->pixelSize(), small * 2.f);
}

TEST_F(TextMesh3DTest, InACrowdTheFartherLabelMovesClearOfTheNearerOne) {
    // A second bot right behind the first: both project to about the same point.
    GameObject* behind = GameObject::Create("Bot behind");
    // One unit up projects to 1/12 here against 1/10 for the nearer bot, so without arranging the
    // two texts would overlap.
    behind->transform().SetPosition({0.1f, 0.f, 12.f});
    TextMesh3D* far = behind->AddComponent<TextMesh3D>();
    far->text = "Marshmallow";
    far->offset = label->offset;
    Vector2 at;
    ASSERT_TRUE(label->ScreenPosition(at));
    const auto placed = TextMesh3D::Arrange();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].label, far) << "drawn first, under the near one";
    const Rect nearRect = placed[1].rect, farRect = placed[0].rect;
    EXPECT_NEAR(nearRect.center().x, at.x, 0.5f) << "the near label keeps its place";
    // A placed rectangle's y is its lower edge, which rests on the projected point.
    EXPECT_NEAR(nearRect.y, at.y, 0.5f);
    EXPECT_GE(farRect.y, nearRect.yMax()) << "the far one stands clear above it";
}

TEST_F(TextMesh3DTest, LabelsKeepOutOfAnAreaTheInterfaceHoldsForItself) {
    Vector2 at;
    ASSERT_TRUE(label->ScreenPosition(at));
    // A banner of text across the screen where the label would be.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* text = GameObject::Create("Waiting", &canvas->transform());
    auto* area = text->AddComponent<RectTransform>();
    area->anchorMin = {0.f, 0.f};
    area->anchorMax = {1.f, 0.f};
    area->pivot = {0.5f, 0.f};
    // With the pivot on the lower edge and a height of 80, the strip runs from 20 below the
    // label's point to 60 above it, so the label cannot stay there.
    area->anchoredPosition = {0.f, at.y - 20.f};
    area->sizeDelta = {0.f, 80.f};
    TextMesh3D::KeepOutOf(*area);
    Frames(1);
    const Rect kept = area->worldRect();
    ASSERT_EQ(TextMesh3D::Arrange().size(), 1u);
    const Rect drawn = TextMesh3D::Arrange()[0].rect;
    EXPECT_LE(drawn.yMax(), kept.y) << "just under the area";
    // The lower limit shows that the label moves no farther than it has to: its top ends within 5
    // pixels of the area.
    EXPECT_GT(drawn.yMax(), kept.y - 5.f);
    // Hidden, the area holds nothing; given up, neither.
    text->SetActive(false);
    EXPECT_NEAR(TextMesh3D::Arrange()[0].rect.y, at.y, 0.5f);
    text->SetActive(true);
    TextMesh3D::StopKeepingOutOf(*area);
    EXPECT_NEAR(TextMesh3D::Arrange()[0].rect.y, at.y, 0.5f);
}
