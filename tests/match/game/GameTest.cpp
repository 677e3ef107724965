/*
 * Checks the rules of a match: ranks, win and loss, coins, revival, deaths before the start, level
 * events, rewards, shields and skins. Most tests call Build for a player and some bots, remove
 * characters with Kill and then read ranks, state and coins. A dying character's rank is the
 * number still alive, itself included, so ranks count down to 1 and the leaderboard runs from the
 * first death to the winner. Passing false to Build leaves the match waiting until
 * root->StartGame(), and a player in that phase must stay unranked at position 0.
 */
#include "tests/match/support/SmallMatch.h"

#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/sdk/AnalyticsService.h"

#include <algorithm>

using namespace floatfall;
using matchtest::SmallMatch;
using tarvix::common::EventKey;
using tarvix::common::GameState;
using tarvix::common::Settings;

namespace {

class GameRules : public SmallMatch {
protected:
    // A character without an animator counts as not celebrating. The trigger is read as a set
    // flag, so it shows that the win animation was requested, not that it played.
    static bool Celebrates(const engine::GameObject* c) {
        const auto* animation = c->GetComponent<CharacterAnimation>();
        return animation->animator && animation->animator->IsTriggerSet("WinTrigger");
    }
    // Unwraps the entries into plain pointers, in board order, so that a whole ranking can be
    // compared in one expectation.
    std::vector<engine::GameObject*> Leaderboard() const {
        std::vector<engine::GameObject*> out;
        for (const auto& e : game->leaderboard)
            out.push_back(e.get());
        return out;
    }
};

TEST_F(GameRules, BotsDyingInOrderLeaveThePlayerFirst) {
    Build(3);
    // Recording has to begin before the first death, and only the two kinds of event listed are
    // logged.
    Record({EventKey::MANAGER_WIN, EventKey::CHARACTER_DIE});
    auto [a, b, c] = std::tuple(bots[0], bots[1], bots[2]);
    Kill(a);
    Kill(b);
    EXPECT_TRUE(IsState(GameState::Playing));
    Kill(c);
    // Three bots and the player make four, so the first to die is ranked 4.
    EXPECT_EQ(PositionOf(a), 4);
    EXPECT_EQ(PositionOf(b), 3);
    EXPECT_EQ(PositionOf(c), 2);
    EXPECT_EQ(game->Position(), 1);
    EXPECT_EQ(Leaderboard(), (std::vector<engine::GameObject*>{a, b, c, player}));
    EXPECT_TRUE(IsState(GameState::Win));
    EXPECT_EQ(Settings::Coin(), 100);
    EXPECT_TRUE(Celebrates(player));
    // The last death announces itself after the win it caused.
    EXPECT_EQ(events,
              (std::vector<std::string>{"CHARACTER_DIE", "CHARACTER_DIE", "MANAGER_WIN", "CHARACTER_DIE"}));
}

TEST_F(GameRules, PlayerDyingSecondLosesWithThirdPlaceAndTheLastBotWinsLater) {
    Build(3);
    auto [a, b, c] = std::tuple(bots[0], bots[1], bots[2]);
    Kill(a);
    Kill(player); // no rewarded advertisement: lost at once
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_EQ(game->Position(), 3);
    // Third place pays 80, as GetBonus takes off 10 for each place below the first.
    EXPECT_EQ(Settings::Coin(), 80);
    // Two bots are still alive, so the match runs on without the player until one of them is left.
    EXPECT_FALSE(game->IsStop());
    Kill(b);
    EXPECT_EQ(PositionOf(c), 1);
    EXPECT_TRUE(Celebrates(c));
    EXPECT_TRUE(game->IsStop());
    EXPECT_EQ(Settings::Coin(), 80); // the bots' ending pays nothing more
}

TEST_F(GameRules, PlayerDyingAsOneOfTheLastTwoRanksTheBotFirstBeforeTheLoss) {
    Build(3);
    Kill(bots[0]);
    Kill(bots[1]);
    // -1 is no possible rank, so it also reveals a listener that never ran.
    int survivorPositionAtLoss = -1;
    // The rank is read inside the event because the order is what matters: after Kill returns,
    // nothing would show whether the bot was ranked before or after the loss was announced.
    tarvix::common::EventDispatcher::Instance().AddListener(
        EventKey::MANAGER_LOSE, tarvix::common::Listener(this, 99, [&](const auto&) {
            survivorPositionAtLoss = PositionOf(bots[2]);
        }));
    Kill(player);
    EXPECT_EQ(survivorPositionAtLoss, 1);
    EXPECT_EQ(game->Position(), 2);
    EXPECT_TRUE(IsState(GameState::Lose));
    EXPECT_TRUE(game->IsStop());
}

TEST_F(GameRules, ARevivedPlayerWhoOutlivesEveryBotFinishesFirst) {
    Build(4);
    // The player falls first and is brought back (the revive popup's success path).
    game->RemoveCharacter(player);
    EXPECT_EQ(game->Position(), 5);
    // Reviving must also take back the player's row and rank: the final board lists the player
    // once, at the end, with rank 1 instead of the earlier 5.
    player->GetComponent<TakeHit>()->Revive();
    EXPECT_EQ(game->Alive(), 5);
    for (engine::GameObject* bot : bots)
        Kill(bot);
    EXPECT_TRUE(IsState(GameState::Win));
    EXPECT_EQ(Leaderboard(), (std::vector<engine::GameObject*>{bots[0], bots[1], bots[2], bots[3], player}));
    std::vector<int> positions;
    for (engine::GameObject* e : Leaderboard())
        positions.push_back(PositionOf(e));
    EXPECT_EQ(positions, (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(GameRules, ADeathOfSomeoneNotAliveIsStillRanked) {
    Build(3);
    engine::GameObject* stranger = MakeCharacter<Enemy, TakeHit>("Stranger");
    game->RemoveCharacter(stranger);
    EXPECT_EQ(game->Alive(), 4);
    // The stranger is ranked by the four who are alive and does not count itself in, so it gets 4,
    // not 5, and nobody is taken off the living.
    EXPECT_EQ(PositionOf(stranger), 4);
    EXPECT_EQ(game->leaderboard.size(), 1u);
}

TEST_F(GameRules, DeathsInTheWaitingRoomRankTheBotsAndNeverThePlayer) {
    // Four bots revealed one by one in every order; the first two are cut down once both stand
    // (leaving the player alone among the revealed), the third in the instant it is revealed
    // (before it has announced itself), the fourth plays on until the match.
    std::vector<int> order{0, 1, 2, 3};
    // The order starts out sorted, which next_permutation needs to visit all 24 arrangements
    // before it returns false.
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        // All rounds share one test body, so each has to rebuild the engine and the fixture
        // itself.
        engine::Engine::Reset();
        SetUp();
        Build(0, false);
        for (int i = 0; i < 4; ++i) {
            bots.push_back(MakeCharacter<Enemy, TakeHit>("Bot" + std::to_string(i)));
            bots.back()->SetActive(false);
        }
        // Build was asked for no bots, so the size of the match is set by hand; the ranks below
        // count down from this five.
        game->allPlayer = 5;
        std::vector<engine::GameObject*> revealed;
        for (int i : order)
            revealed.push_back(bots[static_cast<std::size_t>(i)]);
        // The frame after activation gives the bot time to start up. The third bot is deliberately
        // not revealed through this helper.
        const auto reveal = [&](engine::GameObject* bot) {
            bot->SetActive(true);
            Frames(1);
        };
        const auto playerUnranked = [&] {
            EXPECT_EQ(game->Position(), 0);
            const std::vector<engine::GameObject*> rows = Leaderboard();
            EXPECT_EQ(std::count(rows.begin(), rows.end(), player), 0);
            EXPECT_FALSE(Celebrates(player));
        };
        reveal(revealed[0]);
        reveal(revealed[1]);
        Kill(revealed[0]);
        Kill(revealed[1]);
        playerUnranked();
        revealed[2]->SetActive(true);
        revealed[2]->GetComponent<TakeHit>()->Die();
        Frames(1);
        reveal(revealed[3]);
        playerUnranked();
        EXPECT_EQ(game->Alive(), 2) << "the player and the last bot";

        root->StartGame();
        EXPECT_TRUE(IsState(GameState::Playing));
        playerUnranked();
        Kill(revealed[3]);
        EXPECT_TRUE(IsState(GameState::Win));
        // Bots die in the order they are revealed, so that list followed by the player is also the
        // expected leaderboard.
        std::vector<engine::GameObject*> expected = revealed;
        expected.push_back(player);
        EXPECT_EQ(Leaderboard(), expected);
        std::vector<int> positions;
        for (engine::GameObject* e : expected)
            positions.push_back(PositionOf(e));
        EXPECT_EQ(positions, (std::vector<int>{5, 4, 3, 2, 1}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(GameRules, EveryBotCutDownInTheWaitingRoomLeavesThePlayerTheWinnerOnceStarted) {
    Build(3, false);
    for (engine::GameObject* bot : bots)
        Kill(bot);
    EXPECT_EQ(game->Position(), 0);
    // No death follows the start, so the win has to come from the start itself finding the player
    // alone.
    root->StartGame();
    Frames(1);
    EXPECT_TRUE(IsState(GameState::Win));
    EXPECT_EQ(Leaderboard(), (std::vector<engine::GameObject*>{bots[0], bots[1], bots[2], player}));
    EXPECT_EQ(game->Position(), 1);
    EXPECT_EQ(PositionOf(bots[0]), 4);
}

/// "level_finish level=1 position=3 result=lose": every analytics event so far, one line each.
std::vector<std::string> LevelEvents() {
    // An event may already be sent or still wait in the buffer; joining both lists keeps the
    // result independent of when the buffer is flushed.
    std::vector<engine::sdk::AnalyticsEvent> all = engine::sdk::AnalyticsService::Sent();
    for (auto& e : engine::sdk::AnalyticsService::Buffered())
        all.push_back(e);
    std::vector<std::string> lines;
    for (const auto& e : all) {
        // Searching backwards from index 0 can match only at the very start, which makes this a
        // prefix test.
        if (e.name.rfind("level_", 0) != 0) continue;
        std::string line = e.name;
        // A value that is not a string is read as a 32-bit integer; any other type in the variant
        // would make std::get throw.
        for (const auto& [key, value] : e.params)
            line +=
                " " + key + "=" +
                (std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                            : std::to_string(std::get<std::int32_t>(value)));
        lines.push_back(line);
    }
    return lines;
}

TEST_F(GameRules, LevelEventsCarryTheLevelAndThePlayersFinish) {
    struct Case {
        bool playerDiesSecond;
        std::vector<std::string> events;
    };
    for (const Case& c :
         {Case{false, {"level_start level=1", "level_finish level=1 position=1 result=win"}},
          Case{true, {"level_start level=1", "level_finish level=1 position=3 result=lose"}}}) {
        SCOPED_TRACE(c.playerDiesSecond);
        // The analytics log is static, so without this the second case would also see the events
        // of the first.
        engine::sdk::AnalyticsService::Reset();
        Build(3);
        Kill(bots[0]);
        Kill(c.playerDiesSecond ? player : bots[1]);
        // In the losing case the player is already out and this death ends the match among the
        // bots. It must not add a second level_finish.
        Kill(c.playerDiesSecond ? bots[1] : bots[2]);
        EXPECT_EQ(LevelEvents(), c.events);
        // A fresh match for the next case. The last SetUp is paired with the TearDown the test
        // framework calls on its own.
        TearDown();
        SetUp();
    }
}

TEST_F(GameRules, BonusByPosition) {
    // The ranks tried from 1 to 8 follow 100 - 10 × (position - 1), so 5 gives 60 and 8 gives 30.
    // Past 8, and for the unranked 0 or a negative value, the bonus is 1.
    const std::pair<int, int> table[] = {{1, 100}, {2, 90}, {5, 60}, {8, 30},
                                         {9, 1},   {13, 1}, {0, 1},  {-1, 1}};
    for (auto [position, coins] : table)
        EXPECT_EQ(Game::GetBonus(position), coins) << position;
}

TEST_F(GameRules, EveryFifthFinishedMatchEarnsTheEliteCharacter) {
    Build(3);
    // (This small match has no arena, so its set-up stops before it picks the elite.)
    game->currentEliteCharacter = GameResource::Instance()->GetCharacterEliteUnlock();
    CharacterData* elite = game->currentEliteCharacter.get();
    ASSERT_NE(elite, nullptr);
    // Four matches are already counted, so the next call makes the fifth: it unlocks the character
    // and sets the counter back to 0.
    Settings::SetRewardCount(4);
    game->RewardCount();
    EXPECT_TRUE(elite->UnlockedElite());
    EXPECT_EQ(Settings::RewardCount(), 0);
    // With nothing left to earn the counter stands still.
    game->currentEliteCharacter = nullptr;
    game->RewardCount();
    EXPECT_EQ(Settings::RewardCount(), 0);
}

TEST_F(GameRules, StartingAdvancesTheLevelCounterOnce) {
    Build(3, false);
    // This counter is static and may already have been raised by earlier tests, so only its
    // increase is checked.
    const int started = Game::playAgainCount;
    EXPECT_EQ(Settings::CurrentLevel(), 0);
    root->StartGame();
    EXPECT_EQ(Settings::CurrentLevel(), 1);
    EXPECT_EQ(Game::playAgainCount, started + 1);
}

TEST_F(GameRules, SomeStartsShieldOneBotUntilItDies) {
    // Over many starts about 2 in 10 shield one bot, never the player.
    int shielded = 0;
    for (int round = 0; round < 200; ++round) {
        // Shields from the previous round would add to the count. In the first round the list is
        // still empty, as Build runs just below.
        for (engine::GameObject* bot : bots)
            bot->GetComponent<TakeHit>()->shield = false;
        if (round == 0) Build(3);
        game->ActiveShieldForBot();
        const int count = static_cast<int>(std::count_if(bots.begin(), bots.end(), [](engine::GameObject* b) {
            return b->GetComponent<TakeHit>()->shield;
        }));
        EXPECT_LE(count, 1);
        shielded += count;
        EXPECT_FALSE(player->GetComponent<TakeHit>()->shield);
    }
    // 200 rounds at 2 in 10 average 40 shields with a spread of about 6, so these limits leave
    // wide room for chance while still catching a rate that is far off.
    EXPECT_GT(shielded, 20);
    EXPECT_LT(shielded, 70);
}

TEST_F(GameRules, BotsNeverWearThePlayersSkin) {
    Build(10);
    const CharacterData* used = GameResource::Instance()->CurrentCharacter();
    // Confirms that the player really wears the selected skin; otherwise the comparisons with the
    // bots would prove nothing.
    EXPECT_EQ(player->GetComponent<Character>()->GetCharacterData(), used);
    for (engine::GameObject* bot : bots) {
        EXPECT_NE(bot->GetComponent<Character>()->GetCharacterData(), used);
        EXPECT_FALSE(bot->GetComponent<Character>()->Name().empty());
    }
}

} // namespace
