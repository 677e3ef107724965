// Where the leaderboard's rows land on the screen of a crowded match, at the window shapes the
// game is played in: the latest few, in the left third, clear of the other displays.
#include "screens/hud/LeaderBoardView.h"
#include "tests/screens/hud/HudScene.h"
#include "tests/screens/LayoutChecks.h"

#include "framework/settings/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <utility>
#include <vector>

using namespace floatfall;
using engine::Rect;

namespace {

using namespace layouttest;

class HudLayout : public hudtest::HudScene {
protected:
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        HudScene::TearDown();
    }
    static Rect RectOf(const std::string& path) {
        const engine::GameObject* found = engine::FindGameObject(path);
        EXPECT_NE(found, nullptr) << path;
        const auto* rect = found ? found->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->worldRect() : Rect{};
    }
    static LeaderBoardView& View() {
        return *engine::FindGameObject("LeaderBoard")->GetComponent<LeaderBoardView>();
    }
    /// The rows on screen, best position first, with their opacity.
    static std::vector<std::pair<Rect, float>> ShownRows() {
        std::vector<std::pair<Rect, float>> rows;
        for (const auto& item : View().Items())
            if (item && item->gameObject().activeSelf()) {
                const auto* group = item->GetComponent<engine::CanvasGroup>();
                rows.emplace_back(item->GetComponent<engine::RectTransform>()->worldRect(),
                                  group ? group->alpha : 1.f);
            }
        return rows;
    }
    /// Every shown row in the left third of the window and clear of `others`.
    static void ExpectClear(const std::vector<std::pair<const char*, Rect>>& others) {
        const float leftThird = static_cast<float>(engine::Screen::width()) / 3.f;
        for (const auto& [row, alpha] : ShownRows()) {
            EXPECT_LE(row.xMax(), leftThird + 0.5f) << "row " << Describe(row) << " reaches the middle third";
            EXPECT_GE(row.x, 0.f);
            EXPECT_LE(row.yMax(), static_cast<float>(engine::Screen::height()));
            for (const auto& [name, rect] : others)
                EXPECT_TRUE(Apart(row, rect))
                    << "row " << Describe(row) << " covers " << name << " " << Describe(rect);
        }
    }
};

TEST_F(HudLayout, ACrowdedMatchShowsTheLatestRowsClearOfTheArenasMiddleAndTheOtherDisplays) {
    for (const WindowSize size : Sizes) {
        SCOPED_TRACE(Name(size));
        engine::Engine::Reset();
        SetUp();
        engine::Screen::SetSize(size.width, size.height);
        // A full arena: 13 characters.
        tarvix::common::Settings::SetCurrentLevel(5);
        Game& game = Load();
        PlayUntilStarted();
        const auto bots = Bots(game);
        ASSERT_EQ(bots.size(), 12u);
        for (std::size_t i = 0; i < 10; ++i)
            Kill(bots[i]);
        Frames(2);
        // Ten have finished: the six latest (#3 to #8) are shown, the last two fading out.
        ASSERT_EQ(View().Items().size(), 10u);
        const auto rows = ShownRows();
        ASSERT_EQ(rows.size(), 6u);
        std::vector<float> alphas;
        for (const auto& [rect, alpha] : rows)
            alphas.push_back(alpha);
        EXPECT_EQ(alphas[3], 1.f);
        EXPECT_LT(alphas[4], 1.f);
        EXPECT_LT(alphas[5], alphas[4]);
        EXPECT_GT(alphas[5], 0.f);
        ExpectClear({{"back button", RectOf("Back")},
                     {"alive counter", RectOf("Alive")},
                     {"level", RectOf("Level")},
                     {"coins", RectOf("Coins")}});
    }
}

TEST_F(HudLayout, RowsOfTheWaitingRoomStayUnderItsTextUntilItGoes) {
    for (const WindowSize size : Sizes) {
        SCOPED_TRACE(Name(size));
        engine::Engine::Reset();
        SetUp();
        engine::Screen::SetSize(size.width, size.height);
        tarvix::common::Settings::SetCurrentLevel(20);
        Game& game = Load();
        // A bot cut down while the others are still arriving.
        engine::GameObject* early = nullptr;
        for (int i = 0; i < 600 && !early; ++i) {
            Frames(1);
            for (engine::GameObject* bot : Bots(game))
                if (bot->activeSelf()) early = bot;
        }
        ASSERT_NE(early, nullptr);
        Kill(early);
        Frames(3);
        const engine::GameObject* waiting = engine::FindGameObject("Waiting");
        ASSERT_TRUE(waiting && waiting->activeSelf());
        ASSERT_FALSE(ShownRows().empty());
        ExpectClear({{"waiting text", RectOf("Waiting")}, {"level", RectOf("Level")}});
        // Once the match starts, the rows go back up under the back button.
        const float lowered = ShownRows().front().first.yMax();
        PlayUntilStarted();
        Frames(3);
        EXPECT_GT(ShownRows().front().first.yMax(), lowered);
        ExpectClear({{"back button", RectOf("Back")}, {"level", RectOf("Level")}});
    }
}

} // namespace
