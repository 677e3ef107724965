/*
 * Checks the list of finished characters: row order, place, coins, name and colours. Deaths are
 * scripted one at a time, and the rows are read back both as strings and as items, whose colours
 * are compared with the row prefab's. A character's place is the number still alive when it dies,
 * itself included, so the order of the Kill calls fixes the expected list.
 */
#include "screens/hud/LeaderBoardView.h"
#include "tests/screens/hud/HudScene.h"

#include "match/characters/Character.h"

#include "framework/settings/Settings.h"

#include <string>
#include <vector>

using namespace floatfall;
using tarvix::common::Settings;

namespace {

class LeaderBoard : public hudtest::HudScene {
protected:
    LeaderBoardView& View() const {
        return *engine::FindGameObject("LeaderBoard")->GetComponent<LeaderBoardView>();
    }
    /// Each row as "#position bonus name".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& item : View().Items()) {
            const auto* row = dynamic_cast<const LeaderBoardItem*>(item.get());
            rows.push_back(row->position->text + " " + row->bonus->text + " " + row->name->text);
        }
        return rows;
    }
    // `i` counts from the best place shown and must be below the number of rows.
    const LeaderBoardItem& Row(std::size_t i) const {
        return *dynamic_cast<const LeaderBoardItem*>(View().Items()[i].get());
    }
    /// The text colours of the row template, which rows keep unless their place is marked.
    const LeaderBoardItem& Template() const { return *View().itemPrefab->GetComponent<LeaderBoardItem>(); }
    static std::string NameOf(const engine::GameObject* c) { return c->GetComponent<Character>()->Name(); }
};

TEST_F(LeaderBoard, ListsTheFinishedBestFirstWithTheirCoinsAndMarksThePlayer) {
    Game& game = Load();
    PlayUntilStarted();
    EXPECT_TRUE(View().Items().empty());
    const auto bots = Bots(game);
    Kill(bots[0]);
    // Four characters play, so the first death takes place 4 and its 70 coins.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#4 70 " + NameOf(bots[0])}));
    Kill(bots[1]);
    // The last bot's death wins: the player is ranked first, the elimination order is 4, 3, 1.
    Kill(bots[2]);
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"#1 100 " + NameOf(game.player.get()), "#2 90 " + NameOf(bots[2]),
                                        "#3 80 " + NameOf(bots[1]), "#4 70 " + NameOf(bots[0])}));
    // The three marked colours are fields of the row itself, so any row can supply them.
    const LeaderBoardItem& first = Row(0);
    EXPECT_EQ(first.position->color, first.s1);
    EXPECT_EQ(Row(1).position->color, first.s2);
    EXPECT_EQ(Row(2).position->color, first.s3);
    EXPECT_EQ(Row(3).position->color, Template().position->color);
    // Only the player's name takes the player's colour.
    EXPECT_EQ(first.name->color, first.player);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(Row(i).name->color, Template().name->color);
    // Without this difference the name checks above would also pass if no row were marked.
    EXPECT_NE(first.player, Template().name->color);
}

TEST_F(LeaderBoard, PlacesPastEighthPayOneAndKeepTheTemplatesColour) {
    // This level fields 12 bots and the player, so five deaths take places 13 up to 9, all below
    // the places that pay more than 1.
    Settings::SetCurrentLevel(5);
    Game& game = Load();
    PlayUntilStarted();
    const auto bots = Bots(game);
    ASSERT_EQ(bots.size(), 12u);
    for (int i = 0; i < 5; ++i)
        Kill(bots[static_cast<std::size_t>(i)]);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    // The latest death holds the best place, so bots[4] comes first and bots[0] last.
    EXPECT_EQ(rows.front(), "#9 1 " + NameOf(bots[4]));
    EXPECT_EQ(rows.back(), "#13 1 " + NameOf(bots[0]));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Row(i).position->color, Template().position->color);
}

} // namespace
