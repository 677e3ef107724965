/*
 * Checks the level strip of an arena: marker labels, passed and open looks, arena badges and the
 * pointer's slide. Build stores a level counter, wires up a view and runs one frame, after which
 * the markers exist and can be spaced by hand. The tests then advance frames and read the
 * pointer's x, which tells them which marker it stands on.
 */
#include "match/presentation/AreaView.h"

#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <string>

using engine::GameObject;
using floatfall::AreaView;
using floatfall::GameResource;

namespace {

/// The shipped game resources (ten levels per arena) and a strip whose marker template is an image
/// with a label below it. The markers are spread 100 units apart by hand once built, as the row
/// layout of the panel would.
class AreaViewTest : public testsupport::EngineTest {
protected:
    void Build(int counter) {
        // Stored before the view exists, because the counter decides which block of ten the
        // markers show and how many count as passed.
        tarvix::common::Settings::SetCurrentLevel(counter);
        emptySprite = engine::Sprite::FromPixels("test/empty", 1, 1, {0, 0, 0, 255});
        passSprite = engine::Sprite::FromPixels("test/pass", 1, 1, {255, 255, 255, 255});
        GameObject* marker = GameObject::Create("Marker");
        marker->SetActive(false);
        marker->AddComponent<engine::Image>();
        GameObject::Create("Label", &marker->transform())->AddComponent<engine::Text>();
        row = GameObject::Create("Row");
        pointer = GameObject::Create("Pointer");
        GameObject* strip = GameObject::Create("Strip");
        view = strip->AddComponent<AreaView>();
        view->prefabs = marker;
        view->parent = row;
        view->location = pointer;
        view->currentIcon = GameObject::Create("Current")->AddComponent<engine::Image>();
        view->nextIcon = GameObject::Create("Next")->AddComponent<engine::Image>();
        view->empty = emptySprite;
        view->pass = passSprite;
        view->active = {1.f, 1.f, 0.f, 1.f};
        view->disable = {0.3f, 0.3f, 0.3f, 1.f};
        // The view's fields are filled in after AddComponent, so it can build its markers only in
        // this frame; the loop below needs them to be there.
        Frames(1);
        for (std::size_t i = 0; i < view->laps.size(); ++i)
            view->laps[i]->transform().SetLocalPosition({100.f * static_cast<float>(i), 0.f, 0.f});
    }
    std::string Label(int marker) const {
        return view->laps.at(marker)->GetComponentInChildren<engine::Text>()->text;
    }
    // World x, comparable with the markers' local x because the row is left where it was created.
    float PointerX() const { return pointer->transform().position().x; }

    engine::Sprite emptySprite, passSprite;
    GameObject* row = nullptr;
    GameObject* pointer = nullptr;
    AreaView* view = nullptr;
};

TEST_F(AreaViewTest, MidBlockMarksThePassedLevelsAndSlidesToTheNext) {
    // 13 levels are done: the block starts after level 10, so 13 - 10 = 3 markers (11, 12, 13) are
    // passed and marker 3, labelled 14, is next.
    Build(13);
    // Ten markers for levels 11 to 20, under the row.
    ASSERT_EQ(view->laps.size(), 10u);
    EXPECT_EQ(row->transform().childCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Label(i), std::to_string(11 + i));
        const bool passed = i < 3;
        EXPECT_EQ(view->laps[i]->sprite, passed ? passSprite : emptySprite) << "marker " << i;
        const engine::Color label = view->laps[i]->GetComponentInChildren<engine::Text>()->color;
        EXPECT_EQ(label, passed ? view->active : view->disable) << "marker " << i;
    }
    // The badges of this arena and the next.
    GameResource* resources = GameResource::Instance();
    EXPECT_EQ(view->currentIcon->sprite, resources->CurrentMapData()->icon);
    EXPECT_EQ(view->nextIcon->sprite, resources->NextMapData()->icon);
    // Without this check, two badges that both lack a sprite could not be told from a badly chosen
    // pair.
    EXPECT_TRUE(view->currentIcon->sprite);
    EXPECT_FALSE(view->currentIcon->sprite == view->nextIcon->sprite);

    // Hidden for 0.1 s, then on marker 2, sliding to marker 3 over half a second.
    EXPECT_FALSE(pointer->activeSelf());
    Frames(8);
    ASSERT_TRUE(pointer->activeSelf());
    // Marker 2 stands at x = 200. The tolerance of 30 units leaves room for a slide that has
    // already begun.
    EXPECT_NEAR(PointerX(), 200.f, 30.f);
    Frames(40);
    EXPECT_FLOAT_EQ(PointerX(), 300.f);
}

TEST_F(AreaViewTest, FirstLevelOfABlockPassesNothingAndPlacesThePointerWithoutASlide) {
    // 20 is a full block, so the strip moves on to levels 21 to 30 with 20 - 20 = 0 markers
    // passed, and there is no earlier marker to slide from.
    Build(20);
    ASSERT_EQ(view->laps.size(), 10u);
    EXPECT_EQ(Label(0), "21");
    EXPECT_EQ(Label(9), "30");
    for (const auto& marker : view->laps)
        EXPECT_EQ(marker->sprite, emptySprite);
    // Marker 0 would otherwise stand at x = 0, where a pointer that was never placed would pass as
    // well.
    view->laps[0]->transform().SetLocalPosition({40.f, 0.f, 0.f});
    Frames(8);
    ASSERT_TRUE(pointer->activeSelf());
    EXPECT_FLOAT_EQ(PointerX(), 40.f);
    // As long as the slide takes in the test above; an unchanged x shows that none was started.
    Frames(40);
    EXPECT_FLOAT_EQ(PointerX(), 40.f);
}

} // namespace
