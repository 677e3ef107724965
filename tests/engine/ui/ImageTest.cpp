#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/UiDrawList.h"

#include <cmath>

using namespace engine;

namespace {

class ImageTest : public uitest::UiFixture {
protected:
    /// A 200×100 image at the canvas centre (pixels 440..640 by 910..1010), drawn into a list.
    Image* Make() {
        Image* image = Box("image", {0.f, 0.f}, {200.f, 100.f});
        Canvas::ForceUpdateCanvases();
        return image;
    }
    static UiDrawList Draw(Image* image) {
        UiDrawList list;
        GraphicContext ctx;
        ctx.localToScreen = image->transform().localToWorldMatrix();
        image->Populate(list, ctx);
        return list;
    }
    static float Area(const UiDrawList& list) {
        float area = 0.f;
        for (const UiBatch& b : list.batches())
            for (std::size_t i = 0; i < b.indices.size(); i += 3) {
                const Vector2 a = b.vertices[b.indices[i]].position,
                              c = b.vertices[b.indices[i + 1]].position,
                              d = b.vertices[b.indices[i + 2]].position;
                area += std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) * 0.5f;
            }
        return area;
    }
    static Sprite Picture(int w, int h, Vector4 border = Vector4(0.f)) {
        return Sprite::FromPixels(
            "test", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255), border);
    }
};

} // namespace

// Radial fills sweep angles of the rectangle squashed to a square, so every corner is an eighth
// of the turn and an eighth of the area away from the next; the cases stay on eighths.
TEST_F(ImageTest, FilledImagesCoverTheirFractionOfTheRectangle) {
    Image* image = Make();
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f},  {Image::FillMethod::Horizontal, 1, 0.3f},
        {Image::FillMethod::Vertical, 0, 0.75f},   {Image::FillMethod::Radial360, 0, 0.25f},
        {Image::FillMethod::Radial360, 2, 0.625f}, {Image::FillMethod::Radial360, 1, 0.125f},
        {Image::FillMethod::Radial360, 3, 1.f},    {Image::FillMethod::Radial360, 0, 0.f},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        EXPECT_NEAR(Area(Draw(image)), 20000.f * c.amount, 1.f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // A horizontal fill from the right keeps to the right edge.
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = 1;
    image->fillAmount = 0.5f;
    const UiDrawList right = Draw(image);
    for (const UiBatch& b : right.batches())
        for (const UiVertex& v : b.vertices)
            EXPECT_GE(v.position.x, 540.f - 0.01f);
}

TEST_F(ImageTest, RadialFillSweepsClockwiseFromItsOrigin) {
    Image* image = Make();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 2; // top
    image->fillAmount = 0.25f;
    // Clockwise from the top, a quarter covers the upper-right quadrant.
    const UiDrawList clockwise = Draw(image);
    for (const UiBatch& b : clockwise.batches())
        for (const UiVertex& v : b.vertices) {
            EXPECT_GE(v.position.x, 540.f - 0.01f);
            EXPECT_GE(v.position.y, 960.f - 0.01f);
        }
    image->fillClockwise = false;
    const UiDrawList counter = Draw(image);
    for (const UiBatch& b : counter.batches())
        for (const UiVertex& v : b.vertices)
            EXPECT_LE(v.position.x, 540.f + 0.01f);
}

TEST_F(ImageTest, SlicedKeepsCornersAtTheirSize) {
    Image* image = Make();
    image->sprite = Picture(64, 64, Vector4(16.f, 16.f, 16.f, 16.f));
    image->type = Image::Type::Sliced;
    const UiDrawList list = Draw(image);
    ASSERT_EQ(list.triangleCount(), 18u);
    // The first patch is the lower-left corner: 16 units square, the picture's corner.
    const UiBatch& b = list.batches().front();
    EXPECT_EQ(b.vertices[0].position, Vector2(440.f, 910.f));
    EXPECT_EQ(b.vertices[2].position, Vector2(456.f, 926.f));
    EXPECT_EQ(b.vertices[2].uv, Vector2(0.25f, 0.75f));
    EXPECT_NEAR(Area(list), 20000.f, 0.5f);
    image->fillCenter = false;
    EXPECT_EQ(Draw(image).triangleCount(), 16u);
}

TEST_F(ImageTest, PreserveAspectAndNativeSize) {
    Image* image = Make();
    image->sprite = Picture(50, 50);
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawRect(), (Rect{-50.f, -50.f, 100.f, 100.f}));
    EXPECT_NEAR(Area(Draw(image)), 10000.f, 0.5f);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vector2(50.f, 50.f));
}

TEST_F(ImageTest, CanvasGroupAlphaAndTintMultiplyTheColour) {
    Image* image = Make();
    image->color = Color(1.f, 0.5f, 0.f, 1.f);
    image->CrossFadeColor(Color(0.5f, 1.f, 1.f, 1.f), 0.f);
    UiDrawList list;
    GraphicContext ctx;
    ctx.alpha = 0.5f;
    image->Populate(list, ctx);
    EXPECT_EQ(list.batches().front().vertices.front().color, Color(0.5f, 0.5f, 0.f, 0.5f));
    // A fade over 0.5 s of real time is halfway after 0.25 s, even with the game paused.
    image->CrossFadeColor(Color(1.f), 0.5f);
    Time::SetTimeScale(0.f);
    Frames(15, 1.f / 60.f);
    EXPECT_NEAR(image->tint().r, 0.75f, 1e-3f);
    Frames(30, 1.f / 60.f);
    EXPECT_EQ(image->tint(), Color(1.f));
}
