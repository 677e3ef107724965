/*
 * These tests open the settings screen and its popups on a real frame stack, press their buttons
 * and check what stays open, what closes and which actions run. The fixture keeps a settings
 * screen at the bottom, so a popup closing can be seen by that screen becoming current again.
 * Closing takes some frames, which is why checks on it follow a wait of 30 frames. The privacy
 * statement is the exception: it is instantiated from its prefab and its visibility depends on a
 * stored preference.
 */
#include "screens/settings/GDPRPopup.h"
#include "screens/settings/NotificationPopup.h"
#include "screens/settings/PrivacyStatement.h"
#include "screens/settings/SettingUI.h"
#include "screens/settings/YesNoPopup.h"

#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"
#include "framework/utilities/RippleButton.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Destroy.h"
#include "engine/core/Instantiate.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/Text.h"
#include "tests/screens/settings/FrameStackScene.h"
#include "tests/support/EngineTest.h"

#include <optional>
#include <string>

using floatfall::YesNoPopup;

namespace {

/// A canvas with the frame stack and one screen open on it, so popups open over something.
class PopupsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        stack = settingstest::MakeFrameStack();
        // Opened first so that later popups have a screen to pause and to return to.
        below = stack->Show<floatfall::SettingUI>();
        Frames(1);
    }

    /// Clicks the designer's button at `path` under `frame` (the button sound and its action).
    static void Click(engine::Component& frame, const std::string& path) {
        // The path is relative to the frame's own root. A missing button fails the test but
        // returns from this helper only, so the caller carries on.
        engine::Transform* button = frame.transform().Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->gameObject().GetComponent<tarvix::common::RippleButton>()->Click();
    }

    tarvix::common::StackUI* stack = nullptr;
    // A raw pointer that does not notice destruction; a test that closes this screen takes an
    // engine::Ref first and checks that instead.
    floatfall::SettingUI* below = nullptr;
};

} // namespace

TEST_F(PopupsTest, SettingsLinksStayOnTheScreenAndTheCloseButtonCloses) {
    // The Ref turns false once the screen is destroyed, which the raw pointer could not show.
    engine::Ref<floatfall::SettingUI> kept = below;
    const struct {
        const char* button;
        const char* label;
    } links[] = {{"Language", "Language"},   {"Leaderboard", "Leaderboard"}, {"MoreGames", "More games"},
                 {"Community", "Community"}, {"FollowUs", "Follow us"},      {"Rate", "Rate us"}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.button);
        const std::string path = std::string("Panel/Links/") + l.button;
        engine::Transform* label = below->transform().Find(path + "/Label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text, l.label);
        Click(*below, path);
        Frames(30);
        // The link must leave the settings screen as the current frame, also after the time a
        // closing would need.
        EXPECT_EQ(stack->Current(), below);
    }
    Click(*below, "Panel/Close");
    Frames(30);
    EXPECT_FALSE(kept);
    EXPECT_EQ(stack->Current(), nullptr);
}

// An empty label for the second button is what hides it; passing no callbacks leaves actionYes
// empty, and pressing Yes must still close the popup.
TEST_F(PopupsTest, NoticeShowsOnlyTheYesButtonAndClosesWithoutAnAction) {
    YesNoPopup* popup = YesNoPopup::Open("OK", "", "Ads not load!");
    ASSERT_NE(popup, nullptr);
    engine::Ref<YesNoPopup> kept = popup;
    EXPECT_EQ(popup->title->text, "Ads not load!");
    EXPECT_EQ(popup->yesText->text, "OK");
    EXPECT_TRUE(popup->buttonYes->activeSelf());
    EXPECT_FALSE(popup->buttonNo->activeSelf());
    EXPECT_FALSE(below->gameObject().activeSelf()) << "the screen below is paused";
    EXPECT_FALSE(popup->actionYes);
    Click(*popup, "Panel/Buttons/Yes");
    Frames(30);
    EXPECT_FALSE(kept) << "the popup closed";
    EXPECT_EQ(stack->Current(), below);
    // Closing the popup has to reactivate the paused screen, not merely make it current.
    EXPECT_TRUE(below->gameObject().activeSelf());
}

TEST_F(PopupsTest, ButtonsRunTheirOwnActionOnceThenClose) {
    const struct {
        const char* button;
        int yes, no;
    } cases[] = {{"Panel/Buttons/Yes", 1, 0}, {"Panel/Buttons/No", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Fresh counters for each case, captured by reference; they must outlive the popup's
        // actions, so the wait for its closing stays inside the loop body.
        int yes = 0, no = 0;
        YesNoPopup* popup = YesNoPopup::Open(
            "Buy", "Cancel", "Spend 500 coins?", [&] { ++yes; }, [&] { ++no; });
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->buttonNo->activeSelf());
        engine::Ref<YesNoPopup> kept = popup;
        Click(*popup, c.button);
        Frames(30);
        // Exact counts catch both an action run twice and the other button's action running as
        // well.
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_FALSE(kept);
    }
}

TEST_F(PopupsTest, ContentWithoutActionsForgetsEarlierOnes) {
    int calls = 0;
    YesNoPopup* popup = YesNoPopup::Open(
        "Yes", "No", "Sure?", [&] { ++calls; }, [&] { ++calls; });
    ASSERT_NE(popup, nullptr);
    // Reuses the open popup with two empty actions. They must replace the counting ones given to
    // Open; if the old ones survived, Yes would raise calls to 1.
    popup->SetContent("OK", "", "You do not have enough coin!", {}, {});
    EXPECT_FALSE(popup->buttonNo->activeSelf());
    popup->Yes();
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(PopupsTest, NotificationConfirmClosesAndItsListenerGoesWithIt) {
    auto* popup = stack->Show<floatfall::NotificationPopup>();
    ASSERT_NE(popup, nullptr);
    popup->UpdateUI("Daily reward", "Come back tomorrow for 200 coins");
    EXPECT_EQ(popup->title->text, "Daily reward");
    EXPECT_EQ(popup->status->text, "Come back tomorrow for 200 coins");
    engine::Ref<floatfall::NotificationPopup> kept = popup;
    engine::Ref<engine::Button> confirm = popup->confirmButton;
    // Exactly one listener is expected on the button; with two, a single press would confirm
    // twice.
    EXPECT_EQ(confirm->onClick.listenerCount(), 1);
    confirm->Press();
    Frames(30);
    EXPECT_FALSE(kept);
}

TEST_F(PopupsTest, GdprLinkOpensOnlyWebAddresses) {
    engine::Application::SetHeadless(true);
    auto* popup = stack->Show<floatfall::GDPRPopup>();
    ASSERT_NE(popup, nullptr);
    // Finding the prefix at position 0 is a starts-with test; rfind with a start of 0 looks
    // nowhere else.
    EXPECT_EQ(popup->link.rfind("https://", 0), 0u) << "the design sets the policy page";
    popup->OpenLink();
    ASSERT_EQ(engine::sdk::UrlOpener::Requests().size(), 1u);
    EXPECT_EQ(engine::sdk::UrlOpener::Requests()[0], popup->link);
    // The scheme is not a web address, so the request must be turned down: the list keeps its
    // single earlier entry and the refusal is logged.
    popup->link = "file:///etc/passwd";
    popup->OpenLink();
    EXPECT_EQ(engine::sdk::UrlOpener::Requests().size(), 1u);
    EXPECT_TRUE(log.Contains("Open URL refused"));
    // Closing without agreeing leaves the consent unasked.
    popup->OnCloseButtonClicked();
    Frames(30);
    EXPECT_FALSE(tarvix::common::Settings::Gdpr());
}

TEST_F(PopupsTest, PrivacyStatementShowsUntilAccepted) {
    const struct {
        // Empty means the key is absent, which must behave like a stored 0: the statement is shown
        // in both cases and hidden only for 1.
        std::optional<int> stored;
        bool shown;
    } cases[] = {{std::nullopt, true}, {0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // Accepting in one case stores 1, which would hide the statement in the next one if it
        // were left behind.
        engine::Preferences::DeleteAll();
        if (c.stored) engine::Preferences::SetInt(floatfall::PrivacyStatement::Key, *c.stored);
        engine::GameObject* prefab =
            engine::Resources::Load<engine::GameObject>("Prefabs/PrivacyStatement/PrivacyStatement");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* root = engine::Instantiate(*prefab);
        auto* statement = root->GetComponent<floatfall::PrivacyStatement>();
        // Visibility and text are checked after one frame, once the new object has had a chance to
        // start up.
        Frames(1);
        EXPECT_EQ(statement->popup->activeSelf(), c.shown);
        EXPECT_EQ(statement->contentUI->text.empty(), !c.shown);
        if (c.shown) {
            EXPECT_EQ(statement->contentUI->text.rfind("We use device identifiers", 0), 0u);
            Click(*statement, "Panel/Card/Accept");
            EXPECT_TRUE(floatfall::PrivacyStatement::Accepted());
            // The default of -1 tells a missing key apart from a stored value, so this proves that
            // accepting wrote 1.
            EXPECT_EQ(engine::Preferences::GetInt(floatfall::PrivacyStatement::Key, -1), 1);
            Frames(3);
            EXPECT_TRUE(statement->popup->activeSelf()) << "hidden only after 0.1 s";
            // At sixty frames a second the first three frames are 0.05 s, before the delay ends;
            // these five bring it to about 0.13 s, past it.
            Frames(5);
            EXPECT_FALSE(statement->popup->activeSelf());
        }
        // Removed at once, so that the next case does not run beside this statement.
        engine::DestroyImmediate(root);
    }
}
