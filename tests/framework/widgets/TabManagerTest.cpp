#include "framework/widgets/Tab.h"
#include "framework/widgets/TabManager.h"
#include "framework/widgets/TabMonoView.h"

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace tarvix::common;
using engine::GameObject;

namespace {

/// A page that writes down the calls it gets, in one list shared by all pages.
class RecordingPage : public TabMonoView {
public:
    void Show() override { calls->push_back(name() + ".Show"); }
    void Dismiss() override { calls->push_back(name() + ".Dismiss"); }
    void OnHide() override { calls->push_back(name() + ".OnHide"); }
    std::vector<std::string>* calls = nullptr;
};

/// A strip of three tabs "characters", "store", "extras" with a page each, made inactive so that
/// the test decides when it is first enabled.
class TabManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        strip = GameObject::Create("Strip");
        strip->SetActive(false);
        manager = strip->AddComponent<TabManager>();
        for (const char* id : {"characters", "store", "extras"}) {
            auto* page = GameObject::Create(std::string(id) + "Page")->AddComponent<RecordingPage>();
            page->calls = &calls;
            pages.push_back(page);
            auto* tab = GameObject::Create(id, &strip->transform())->AddComponent<Tab>();
            tab->id = id;
            tab->tabView = page;
            tabs.push_back(tab);
            manager->tabs.push_back(tab);
        }
    }
    /// Which pages are visible, as 0/1 per page.
    std::vector<int> Visible() const {
        std::vector<int> out;
        for (RecordingPage* page : pages)
            out.push_back(page->gameObject().activeSelf() ? 1 : 0);
        return out;
    }

    GameObject* strip = nullptr;
    TabManager* manager = nullptr;
    std::vector<Tab*> tabs;
    std::vector<RecordingPage*> pages;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(TabManagerTest, FirstEnableOpensTheFirstTab) {
    strip->SetActive(true);
    EXPECT_EQ(manager->currentTab.get(), tabs[0]);
    EXPECT_EQ(Visible(), (std::vector<int>{1, 0, 0}));
    // Every tab knows its manager; pages are hidden without their own OnHide.
    for (Tab* tab : tabs)
        EXPECT_EQ(tab->tabManager.get(), manager);
    EXPECT_EQ(calls, (std::vector<std::string>{"charactersPage.Show"}));
}

TEST_F(TabManagerTest, ClickingATabSwitchesPagesAndReenablingReopensIt) {
    strip->SetActive(true);
    calls.clear();
    // The header's click opens its tab: the open page is dismissed, the new one shown.
    tabs[1]->OnClick();
    EXPECT_EQ(manager->currentTab.get(), tabs[1]);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"charactersPage.Dismiss", "storePage.Show"}));
    // Disabled and enabled again, the strip reopens the second tab.
    strip->SetActive(false);
    strip->SetActive(true);
    EXPECT_EQ(manager->currentTab.get(), tabs[1]);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 0}));
    // Opening the open tab dismisses and shows it again.
    calls.clear();
    manager->OpenTab("store");
    EXPECT_EQ(calls, (std::vector<std::string>{"storePage.Dismiss", "storePage.Show"}));
}

TEST_F(TabManagerTest, AnUnknownIdClosesTheOpenTabAndOpensNothing) {
    strip->SetActive(true);
    manager->OpenTab("Store"); // ids compare exactly
    EXPECT_EQ(manager->currentTab.get(), nullptr);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 0, 0}));
    // Reenabled with no tab open, the strip opens the first one.
    strip->SetActive(false);
    strip->SetActive(true);
    EXPECT_EQ(manager->currentTab.get(), tabs[0]);
}

TEST_F(TabManagerTest, AStripWithoutTabsDoesNothing) {
    manager->tabs.clear();
    strip->SetActive(true);
    EXPECT_EQ(manager->currentTab.get(), nullptr);
    EXPECT_EQ(Visible(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(calls.empty());
}
