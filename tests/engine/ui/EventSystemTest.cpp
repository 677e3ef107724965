#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Destroy.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

class EventSystemTest : public uitest::UiFixture {
protected:
    /// A button of 200×100 at `position` from the canvas centre that counts its clicks.
    Button* MakeButton(const char* name, Vector2 position, int& clicks, GameObject* parent = nullptr) {
        Image* image = Box(name, position, {200.f, 100.f}, parent);
        auto* button = image->gameObject().AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    GameObject* TopHit(Vector2 pixel) {
        const auto hits = EventSystem::RaycastAll(pixel);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
};

} // namespace

TEST_F(EventSystemTest, RaycastPicksTheTopMostTarget) {
    Image* back = Box("back", {0.f, 0.f}, {400.f, 400.f});
    Image* front = Box("front", {0.f, 0.f}, {100.f, 100.f});
    // Later siblings draw on top and are hit first.
    auto hits = EventSystem::RaycastAll(Pixel({0.f, 0.f}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &front->gameObject());
    EXPECT_EQ(hits[1].gameObject, &back->gameObject());
    EXPECT_EQ(TopHit(Pixel({150.f, 0.f})), &back->gameObject());
    EXPECT_EQ(TopHit(Pixel({300.f, 0.f})), nullptr);
    // A graphic that is no raycast target lets the pointer through.
    front->raycastTarget = false;
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &back->gameObject());
    // A canvas of higher sorting order is on top, whatever was made first.
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Image* popup = Box("popup", {0.f, 0.f}, {50.f, 50.f}, overlay);
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &popup->gameObject());
    // A nested canvas with a sorting order of its own rises above later siblings of its parent.
    Image* badge = Box("badge", {0.f, 0.f}, {30.f, 30.f}, &back->gameObject());
    Box("cover", {0.f, 0.f}, {30.f, 30.f}, overlay);
    EXPECT_NE(TopHit(Pixel({0.f, 0.f})), &badge->gameObject());
    auto* own = badge->gameObject().AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 9;
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &badge->gameObject());
}

TEST_F(EventSystemTest, CanvasGroupsAndMasksDecideWhatCanBeHit) {
    Image* back = Box("back", {0.f, 0.f}, {400.f, 400.f});
    Image* panel = Box("panel", {0.f, 0.f}, {200.f, 200.f});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    Image* child = Box("child", {0.f, 0.f}, {100.f, 100.f}, &panel->gameObject());
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &child->gameObject());
    // A group that does not block raycasts hides its whole subtree from the pointer.
    group->blocksRaycasts = false;
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &back->gameObject());
    group->blocksRaycasts = true;
    // A fully transparent group still blocks (a popup fading in catches taps).
    group->alpha = 0.f;
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &child->gameObject());
    // A mask clips what lies outside it: a child sticking out is not hit there.
    panel->gameObject().AddComponent<RectMask2D>();
    Image* outside = Box("outside", {120.f, 0.f}, {100.f, 100.f}, &panel->gameObject());
    EXPECT_EQ(TopHit(Pixel({90.f, 0.f})), &outside->gameObject());
    EXPECT_EQ(TopHit(Pixel({150.f, 0.f})), &back->gameObject());
    // Inactive objects are never hit.
    panel->gameObject().SetActive(false);
    EXPECT_EQ(TopHit(Pixel({0.f, 0.f})), &back->gameObject());
}

TEST_F(EventSystemTest, TapClicksOnceAndDragOrSlideOffDoesNot) {
    struct Case {
        const char* what;
        std::function<void()> script;
        int clicks;
    };
    const Vector2 on = Pixel({0.f, 0.f});
    const Case cases[] = {
        {"tap", [&] { ScriptedInput::Tap(on); }, 1},
        {"hold then release",
         [&] {
             ScriptedInput::Press(on);
             ScriptedInput::Move(on + Vector2(3.f, 0.f));
             ScriptedInput::Release();
         },
         1},
        {"drag past the threshold and back", [&] { ScriptedInput::Drag(on, on + Vector2(0.f, 40.f), 4); }, 0},
        {"release off the button",
         [&] {
             ScriptedInput::Press(on);
             ScriptedInput::Move(Pixel({400.f, 400.f}));
             ScriptedInput::Release();
         },
         0},
        {"cancelled",
         [&] {
             ScriptedInput::Press(on);
             ScriptedInput::Cancel();
         },
         0},
        {"tap beside it",
         [&] {
             ScriptedInput::Tap(Pixel({300.f, 0.f}));
         },
         0},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        Button* button = MakeButton("button", {0.f, 0.f}, clicks);
        c.script();
        Frames(8);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        DestroyImmediate(&button->gameObject());
    }
}

TEST_F(EventSystemTest, DraggingBackWithinTheThresholdStillClicks) {
    int clicks = 0;
    MakeButton("button", {0.f, 0.f}, clicks);
    const Vector2 on = Pixel({0.f, 0.f});
    // Moving 9 pixels stays under the 10-pixel threshold.
    ScriptedInput::Drag(on, on + Vector2(9.f, 0.f), 3);
    Frames(6);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsThatCannotBeUsedDoNotClick) {
    int clicks = 0;
    Button* button = MakeButton("button", {0.f, 0.f}, clicks);
    button->interactable = false;
    ScriptedInput::Tap(Pixel({0.f, 0.f}));
    Frames(3);
    EXPECT_EQ(clicks, 0);
    // A canvas group above that forbids interaction does the same.
    button->interactable = true;
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    ScriptedInput::Tap(Pixel({0.f, 0.f}));
    Frames(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, OnlyTheTopButtonClicks) {
    int lower = 0, upper = 0;
    MakeButton("lower", {0.f, 0.f}, lower);
    MakeButton("upper", {50.f, 0.f}, upper);
    ScriptedInput::Tap(Pixel({20.f, 0.f}));
    Frames(3);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
}

TEST_F(EventSystemTest, PointerOverTellsWhetherAFingerIsOnTheInterface) {
    Box("panel", {0.f, 0.f}, {200.f, 200.f});
    ScriptedInput::Press(Pixel({0.f, 0.f}), 0);
    ScriptedInput::Press(Pixel({400.f, 0.f}), 1);
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    // The mouse follows finger 0.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // Still true in the frame the finger lifts.
    ScriptedInput::Release(0);
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, PressTintsTheButtonAndReleaseRestoresIt) {
    int clicks = 0;
    Button* button = MakeButton("button", {0.f, 0.f}, clicks);
    button->fadeDuration = 0.f;
    Graphic* target = button->targetGraphic.get();
    ASSERT_NE(target, nullptr);
    ScriptedInput::Press(Pixel({0.f, 0.f}));
    Frames(1);
    EXPECT_EQ(target->tint(), button->pressedColor);
    ScriptedInput::Release();
    Frames(2);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(target->tint(), button->disabledColor);
}
