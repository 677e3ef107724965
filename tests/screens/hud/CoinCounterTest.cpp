#include "screens/hud/CoinCounter.h"
#include "screens/results/ResultScreen.h"
#include "tests/screens/hud/HudScene.h"

#include "match/presentation/Collector.h"

#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

using namespace floatfall;
using tarvix::common::Settings;

namespace {

using CoinCounters = hudtest::HudScene;

TEST_F(CoinCounters, FollowTheBalanceAndFlyCoinsOnlyWhenCoinsAreAdded) {
    Game& game = Load();
    PlayUntilStarted();
    for (engine::GameObject* bot : Bots(game))
        Kill(bot);
    Frames(61);
    auto* screen = dynamic_cast<ResultScreen*>(tarvix::common::StackUI::Instance()->Current());
    ASSERT_NE(screen, nullptr);
    const CoinCounter* hud = engine::FindGameObject("GamePlayUI")->GetComponentInChildren<CoinCounter>();
    const CoinCounter* result = screen->gameObject().GetComponentInChildren<CoinCounter>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(result, nullptr);
    Collector* collector = Collector::Instance();
    ASSERT_NE(collector, nullptr);
    // The match paid before the screen opened: it shows the balance with nothing flying.
    EXPECT_EQ(result->amount->text, "100");
    EXPECT_TRUE(collector->itemCollects.empty());
    // Coins added while it shows (the tripled bonus) fly from the screen's coin to its counter.
    Settings::AddCoin(200);
    EXPECT_EQ(result->amount->text, "300");
    EXPECT_EQ(hud->amount->text, "300");
    EXPECT_EQ(collector->itemCollects.size(), static_cast<std::size_t>(result->collectCount));
    // Coins taken only change the figure.
    Frames(240);
    ASSERT_TRUE(collector->itemCollects.empty());
    Settings::SpendCoin(50);
    EXPECT_EQ(result->amount->text, "250");
    EXPECT_TRUE(collector->itemCollects.empty());
}

} // namespace
