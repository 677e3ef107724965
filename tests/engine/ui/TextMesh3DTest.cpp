#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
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
    EXPECT_NEAR(at.x, 270.f, 0.5f);
    EXPECT_GT(at.y, 480.f); // one unit above the object's centre
    Frames(1);
    const UiDrawList& frame = UiRenderer::lastFrame();
    // Four glyphs (the space draws nothing), each over an outline of four copies: two triangles a quad.
    EXPECT_EQ(frame.triangleCount(), 2u * 4u * 5u);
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
    label->outlineColor.a = 0.f;
    Frames(1);
    EXPECT_EQ(UiRenderer::lastFrame().triangleCount(), 2u * 11u);
    const float small = label->pixelSize();
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(label->pixelSize(), small * 2.f);
}
