#include "framework/utilities/Tooltip.h"

#include "tests/engine/ui/UiFixture.h"

using namespace tarvix::common;
using engine::GameObject;
using engine::Vector3;

namespace {

/// A tooltip on the 1080-unit wide canvas: a 300×100 bubble with a label, and an arrow, both hidden.
class TooltipTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* root =
            &Place("Tooltip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f})->gameObject();
        tooltip = root->AddComponent<Tooltip>();
        engine::Image* bubble = Box("Bubble", {0.f, 0.f}, {300.f, 100.f}, root);
        tooltip->tooltip = bubble->rectTransform();
        tooltip->content = GameObject::Create("Label", &bubble->transform())->AddComponent<engine::Text>();
        tooltip->point = Box("Arrow", {0.f, -60.f}, {40.f, 40.f}, root)->rectTransform();
        bubble->gameObject().SetActive(false);
        tooltip->point->gameObject().SetActive(false);
        Frames(1);
    }
    bool Visible() const { return tooltip->tooltip->gameObject().activeSelf(); }
    float BubbleX() const { return tooltip->tooltip->transform().position().x; }

    Tooltip* tooltip = nullptr;
};

} // namespace

TEST_F(TooltipTest, ShowsTheTextInsideTheCanvasForItsTimeThenCallsBack) {
    struct Case {
        const char* what;
        float x;       // requested screen x
        float bubbleX; // where the bubble's centre ends up
    };
    const Case cases[] = {
        {"inside", 540.f, 540.f},
        {"past the right edge", 1000.f, 930.f}, // right edge 1150 moves back to 1080
        {"past the left edge", 50.f, 150.f},    // left edge -100 moves to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int completed = 0;
        tooltip->Show("Tap to jump", Vector3(c.x, 900.f, 0.f), 1.f, [&completed] { ++completed; });
        EXPECT_TRUE(Visible());
        EXPECT_TRUE(tooltip->point->gameObject().activeSelf());
        EXPECT_EQ(tooltip->content->text, "Tap to jump");
        // While it shows, another tooltip is ignored.
        tooltip->Show("Other", Vector3(0.f), 1.f);
        EXPECT_EQ(tooltip->content->text, "Tap to jump");
        // Two frames later it has been laid out and kept inside, the arrow where it was asked for.
        Frames(2);
        EXPECT_NEAR(BubbleX(), c.bubbleX, 1e-3f);
        EXPECT_NEAR(tooltip->point->transform().position().x, c.x, 1e-3f);
        Frames(50);
        EXPECT_TRUE(Visible());
        EXPECT_EQ(completed, 0);
        Frames(12);
        EXPECT_FALSE(Visible());
        EXPECT_FALSE(tooltip->point->gameObject().activeSelf());
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TooltipTest, InstanceIsTheTooltipOfTheScene) {
    EXPECT_EQ(Tooltip::Instance(), tooltip);
}
