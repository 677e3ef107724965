/*
 * Opens the shipped prefab on a 1080x1920 canvas and checks its rows, its countdown and what
 * pressing a row's button stores. Time comes from the fixture's clock: a test advances it by hand,
 * then runs a frame for the countdown or calls Reopen for the rows. Colours are read from the
 * rows, a collected reward from PrefStore.
 */
#include "framework/daily/DailyRewardItem.h"
#include "framework/daily/DailyRewardView.h"
#include "framework/daily/DailyRewards.h"
#include "framework/settings/PrefStore.h"
#include "tests/support/EngineTest.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

#include <chrono>
#include <string>

using namespace tarvix::common;
using engine::Color;
using engine::GameObject;

namespace {

const Color Red{1.f, 0.f, 0.f, 1.f};
const Color White{1.f, 1.f, 1.f, 1.f};

/// The shipped daily-reward view, opened on a portrait canvas at the start of a fresh cycle.
class DailyRewardViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* prefab = engine::Resources::Load<GameObject>("Prefabs/DailyRewardView/DailyRewardView");
        // Fatal, because the next line dereferences the prefab; a fatal failure in SetUp also
        // keeps the test body from running.
        ASSERT_NE(prefab, nullptr);
        view = engine::Instantiate(*prefab, &canvas->transform())->GetComponent<DailyRewardView>();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The screen size is global, so the 1080x1920 of SetUp must not carry over into the next
        // test.
        engine::Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }
    // An index past the last row throws, but the cast is unchecked: it holds as long as the
    // prefab's row template carries a DailyRewardItem.
    DailyRewardItem& Row(int i) const { return static_cast<DailyRewardItem&>(*view->Items().at(i)); }
    /// Builds the rows again, as opening the view does.
    void Reopen() {
        view->gameObject().SetActive(false);
        view->gameObject().SetActive(true);
    }

    DailyRewardView* view = nullptr;
};

} // namespace

TEST_F(DailyRewardViewTest, ShowsEveryRewardWithTodaysOneInRed) {
    const int count = DailyRewards::Instance()->RewardCount();
    // With two rows or more, both the red and the white case below are met.
    ASSERT_GE(count, 2);
    ASSERT_EQ(static_cast<int>(view->Items().size()), count);
    EXPECT_EQ(view->parent->transform().childCount(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(Row(i).text->text, std::to_string(i));
        EXPECT_EQ(Row(i).image->color, i == 0 ? Red : White) << i;
        EXPECT_EQ(Row(i).dailyReward.get(), DailyRewards::Instance()->dailyRewards[i].get());
    }
    // The countdown shows a whole day until the next reward.
    Frames(1);
    EXPECT_EQ(view->text->text, "1.00:00:00");
}

TEST_F(DailyRewardViewTest, CollectingTodaysRewardOnceWhitensItsRow) {
    // The row's button (bound in the template) collects the reward.
    auto* button = Row(0).GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(log.Count("Got ok", spdlog::level::info), 1);
    EXPECT_EQ(PrefStore::GetInt("DAILY_REWARD0"), 1);
    EXPECT_EQ(Row(0).image->color, White);
    // A second press collects nothing; tomorrow's row does nothing today.
    button->Press();
    Row(1).GetComponent<engine::Button>()->Press();
    // The log is not cleared in between, so a total still at 1 means neither of the last two
    // presses collected.
    EXPECT_EQ(log.Count("Got ok"), 1);
}

TEST_F(DailyRewardViewTest, TheCountdownAndTodaysRowFollowTheClock) {
    clock->Advance(std::chrono::hours(1));
    Frames(1);
    // 24 h less the hour just passed; below a full day the text has no day part.
    EXPECT_EQ(view->text->text, "23:00:00");
    clock->Advance(std::chrono::hours(23));
    // 1 h + 23 h completes the day, so today's reward moves from row 0 to row 1. Row 0 turns white
    // although it was never collected.
    Reopen();
    EXPECT_EQ(Row(0).image->color, White);
    EXPECT_EQ(Row(1).image->color, Red);
}
