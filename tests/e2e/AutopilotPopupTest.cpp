/*
 * Puts the autopilot in front of hand-built popups and checks which buttons it taps, in what order
 * and how often. AddButton binds a button's click to a PopupActions method by name, Fly alternates
 * one engine frame with one autopilot step, and the tests compare the list of methods that ran
 * with the expected one. The last test builds no popup: it loads the shipped prefabs and checks
 * that the expected method names are bound to their buttons.
 */
#include "app/Autopilot.h"

#include "framework/utilities/RippleButton.h"
#include "tests/support/EngineTest.h"

#include "engine/content/Resources.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Stands in for a popup: records which of its actions its buttons ran.
struct PopupActions : Behaviour {
    // Holds one entry per call in click order, so a button tapped twice shows up twice and fails
    // an exact comparison.
    std::vector<std::string> ran;
    void Revive() { ran.push_back("Revive"); }
    void Lose() { ran.push_back("Lose"); }
    void Yes() { ran.push_back("Yes"); }
    void X3Coin() { ran.push_back("X3Coin"); }
    void Home() { ran.push_back("Home"); }
    void UnlockCharacter() { ran.push_back("UnlockCharacter"); }
    void Late() { ran.push_back("Late"); }
    void Choose() { ran.push_back("Choose"); }
    void Rate() { ran.push_back("Rate"); }
    void OnClose() { ran.push_back("OnClose"); }
};

} // namespace

ENGINE_REGISTER_TYPE(PopupActions, "AutopilotTestPopupActions") {}
// Buttons refer to their method by text, so a method used in AddButton needs its registration here
// under the same name.
ENGINE_REGISTER_ACTION(PopupActions, Revive);
ENGINE_REGISTER_ACTION(PopupActions, Lose);
ENGINE_REGISTER_ACTION(PopupActions, Yes);
ENGINE_REGISTER_ACTION(PopupActions, X3Coin);
ENGINE_REGISTER_ACTION(PopupActions, Home);
ENGINE_REGISTER_ACTION(PopupActions, UnlockCharacter);
ENGINE_REGISTER_ACTION(PopupActions, Late);
ENGINE_REGISTER_ACTION(PopupActions, Choose);
ENGINE_REGISTER_ACTION(PopupActions, Rate);
ENGINE_REGISTER_ACTION(PopupActions, OnClose);

namespace {

/// A popup with buttons on a screen canvas, outside any match.
class AutopilotPopupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ScriptedInput::Activate();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        popup = GameObject::Create("Popup", &canvas->transform());
        popup->AddComponent<RectTransform>();
        actions = popup->AddComponent<PopupActions>();
    }
    /// A button of the engine's kind, or the framework's growing one, running `method` when clicked.
    GameObject* AddButton(const char* method, Vector2 position, bool ripple = false) {
        GameObject* o = GameObject::Create(method, &popup->transform());
        auto* rect = o->AddComponent<RectTransform>();
        // Callers give positions in screen coordinates, while the anchored position counts from
        // the middle of the canvas. On a screen of 540 by 960, {150, 400} becomes {-120, -80}.
        rect->anchoredPosition = position - Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f);
        rect->sizeDelta = {160.f, 80.f};
        // The image gives the button a surface for a tap to hit, just as the cover's image catches
        // taps in the test with the covered button.
        o->AddComponent<Image>();
        if (ripple)
            o->AddComponent<tarvix::common::RippleButton>()->onClick.persistentCalls.push_back(
                {actions, method});
        else
            o->AddComponent<Button>()->onClick.persistentCalls.push_back({actions, method});
        return o;
    }
    /// Frames with the autopilot looking after each one.
    void Fly(floatfall::Autopilot& pilot, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Stepping after the frame lets the autopilot judge the state which that frame left
            // behind.
            pilot.Step();
        }
    }
    GameObject* popup = nullptr;
    PopupActions* actions = nullptr;
};

} // namespace

TEST_F(AutopilotPopupTest, RevivesOnceThenDeclinesByTappingTheButtons) {
    GameObject* revive = AddButton("Revive", {150.f, 400.f});
    GameObject* decline = AddButton("Lose", {390.f, 400.f});
    floatfall::Autopilot pilot(1u);
    Fly(pilot, 60);
    // Sixty frames leave room for a surplus tap, and the comparison with a list of one entry would
    // catch it.
    ASSERT_EQ(actions->ran, std::vector<std::string>{"Revive"})
        << "one tap on the revive button, none while the popup waits for the advertisement";

    // The popup closes, and a new one opens later in the match: this time the player declines.
    Destroy(revive);
    Destroy(decline);
    // These frames show the autopilot a popup without buttons, which separates the first offer
    // from the second. The same pilot flies on, because its different second answer depends on
    // what it remembers of the first.
    Fly(pilot, 2);
    AddButton("Revive", {150.f, 400.f});
    AddButton("Lose", {390.f, 400.f});
    Fly(pilot, 60);
    EXPECT_EQ(actions->ran, (std::vector<std::string>{"Revive", "Lose"}));
}

TEST_F(AutopilotPopupTest, AcknowledgesAMessageAndLeavesHiddenButtonsAlone) {
    AddButton("Yes", {270.f, 480.f}, true);
    GameObject* hidden = AddButton("Revive", {270.f, 200.f});
    // The inactive button remains a child of the popup and would still run Revive if it were
    // clicked, so a wrong choice would show in the list.
    hidden->SetActive(false);
    floatfall::Autopilot pilot(1u);
    Fly(pilot, 45);
    EXPECT_EQ(actions->ran, std::vector<std::string>{"Yes"});
}

TEST_F(AutopilotPopupTest, LeavesAScreenThatStaysByItsOtherWayOut) {
    // Each screen's buttons, and the ways the autopilot may answer it, whatever its seeded choice.
    // The buttons' actions change nothing, as when a video is closed early: the screen stays.
    struct Case {
        std::vector<const char*> buttons;
        // Each answer is a complete run in order. {"X3Coin", "Home"} means that the first tap left
        // the screen standing and the second took the other way out; Home followed by X3Coin
        // matches nothing.
        std::vector<std::vector<std::string>> answers;
    };
    // In the last row a run that goes on from Rate to OnClose fails too, since no answer holds all
    // three names.
    const Case cases[] = {
        {{"X3Coin", "Home"}, {{"Home"}, {"X3Coin", "Home"}}},
        {{"UnlockCharacter", "Late"}, {{"Late"}, {"UnlockCharacter", "Late"}}},
        {{"Choose", "Rate", "OnClose"}, {{"OnClose"}, {"Choose", "Rate"}}},
    };
    // The seeds vary the autopilot's choice. Each result has to be one of the allowed answers, but
    // the test doesn't demand that every answer turns up.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.buttons.front()) + ", seed " + std::to_string(seed));
            // The recorder is shared by all cases, so its list is emptied before each one.
            actions->ran.clear();
            std::vector<GameObject*> made;
            float x = 100.f;
            for (const char* method : c.buttons) {
                made.push_back(AddButton(method, {x, 300.f}, true));
                // Buttons are 160 wide, so a step of 170 puts three of them at 100, 270 and 440
                // with a gap of 10 between neighbours.
                x += 170.f;
            }
            // A new pilot for each case keeps memories of an earlier screen from steering this
            // one.
            floatfall::Autopilot pilot(seed);
            Fly(pilot, 400);
            EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), actions->ran), c.answers.end())
                << testing::PrintToString(actions->ran);
            for (GameObject* o : made)
                Destroy(o);
            // One more frame lets the destroyed buttons go before the next case adds its own.
            Frames(1);
        }
}

TEST_F(AutopilotPopupTest, TriesAgainATapThatDidNotTake) {
    // A backdrop still covers the message's button when the autopilot first taps it.
    AddButton("Yes", {270.f, 480.f});
    // Created after the button, the cover is the later sibling and lies on top of it, so it takes
    // the tap.
    GameObject* cover = GameObject::Create("Cover", &popup->transform());
    auto* rect = cover->AddComponent<RectTransform>();
    rect->sizeDelta = {Screen::width() * 1.f, Screen::height() * 1.f};
    cover->AddComponent<Image>();
    floatfall::Autopilot pilot(1u);
    Fly(pilot, 60);
    // Nothing got through while the cover was there, so the single Yes below must come from a
    // later attempt.
    ASSERT_TRUE(actions->ran.empty());
    Destroy(cover);
    Fly(pilot, 200);
    EXPECT_EQ(actions->ran, std::vector<std::string>{"Yes"});
}

namespace {
// Needs only the engine, without the canvas and popup that the other fixture builds.
class AutopilotPopupButtons : public testsupport::EngineTest {};
} // namespace

TEST_F(AutopilotPopupButtons, TheShippedPopupsOfferTheActionsTheAutopilotTaps) {
    struct Case {
        const char* popup;
        std::vector<std::string> methods;
    };
    for (const Case& c :
         {Case{"RevivePopup/RevivePopup", {"Revive", "Lose"}}, Case{"YesNoPopup/YesNoPopup", {"Yes"}},
          Case{"GDPRPopup/GDPRPopup", {"Agrees"}},
          Case{"Prefabs/PrivacyStatement/PrivacyStatement", {"Accept"}},
          Case{"WinUI/WinUI", {"X3Coin", "Home"}}, Case{"LoseUI/LoseUI", {"X3Coin", "Home"}},
          Case{"RewardPopup/RewardPopup", {"UnlockCharacter", "Late"}},
          Case{"RateMePopup/RateMePopup", {"Choose", "Rate", "OnClose"}},
          Case{"ShopUI/ShopUI", {"RandomBuy", "GetCoinFree", "OnClick", "OnCloseButtonClicked"}},
          Case{"Prefabs/ItemCharacterView/ItemCharacterView", {"AdsUnlock"}}}) {
        SCOPED_TRACE(c.popup);
        auto* prefab = Resources::Load<GameObject>(c.popup);
        ASSERT_NE(prefab, nullptr);
        // The pointers lead into the loaded prefab and copy nothing. An event gathered by both
        // loops below would do no harm, since only the presence of a method is tested.
        std::vector<const UiEvent<>*> clicks;
        for (const Button* b : prefab->GetComponentsInChildren<Button>(true))
            clicks.push_back(&b->onClick);
        for (const auto* b : prefab->GetComponentsInChildren<tarvix::common::RippleButton>(true))
            clicks.push_back(&b->onClick);
        for (const std::string& method : c.methods) {
            // A method counts as found on whichever button it sits, and a miss is reported by name
            // without stopping the search for the others.
            bool found = false;
            for (const UiEvent<>* click : clicks)
                for (const PersistentCall& call : click->persistentCalls)
                    found = found || call.method == method;
            EXPECT_TRUE(found) << method;
        }
    }
}
