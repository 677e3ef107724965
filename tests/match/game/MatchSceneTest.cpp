/*
 * Plays the match scene from loading to its end and checks what the controller, the waiting room,
 * the settings and the leaderboard hold at each stage. A test first sets whatever the scene reads
 * while it loads (level, shields, adverts), then calls Load, and where it needs a running match
 * calls PlayUntilStarted before it brings about any deaths. The outcome is read back from
 * singletons and static settings, not from anything the scene returns. Listeners are static as
 * well, so the fixture clears them on both sides of every test.
 */
#include "match/characters/Character.h"
#include "match/game/Game.h"
#include "match/hits/TakeHit.h"
#include "match/loading/CountDownStart.h"
#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/sdk/AdConfig.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace floatfall;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::GameManager;
using tarvix::common::GameState;
using tarvix::common::Settings;

namespace {

// The shipped match scene on the circle arena, played headless at 60 frames per second.
class MatchScene : public testsupport::EngineTest {
protected:
    // The base fixture goes first because the scene is registered on the engine it sets up. Index
    // 1 is the one Load asks for, so the two numbers must stay equal.
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAll();
        engine::RegisterSceneFile(1, "Match");
    }
    void TearDown() override {
        // A listener may capture a test's locals by reference, as the start counter below does, so
        // none may remain once the test body has returned.
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    // Runs one frame after the immediate load before handing out the controller. Levels and shield
    // flags must be set before this call, since the tests expect them to have taken effect by the
    // time it returns.
    Game& Load() {
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
        Game* game = Game::Instance();
        EXPECT_NE(game, nullptr);
        return *game;
    }
    static GameManager& Root() { return *GameManager::Instance(); }
    /// Frames until the waiting room has started the match (at most 10 s).
    void PlayUntilStarted() {
        // 600 frames are 10 s at 60 frames per second. The loop leaves on the first frame in the
        // playing state, so a test goes on right at the start of the match.
        for (int i = 0; i < 600 && !Root().IsState(GameState::Playing); ++i)
            Frames(1);
        ASSERT_TRUE(Root().IsState(GameState::Playing));
    }
    /// A scripted death as a weapon deals it.
    static void Kill(engine::GameObject* character) {
        // Die runs while the object is still active, and the object is hidden afterwards. No frame
        // passes in between, so effects of the death can be checked right after this call.
        character->GetComponent<TakeHit>()->Die();
        character->SetActive(false);
    }
};

TEST_F(MatchScene, FirstLevelRevealsThreeBotsThenStartsOnce) {
    int starts = 0;
    // Registered before the scene loads, so that a start dispatched during loading would be
    // counted too.
    EventDispatcher::Instance().AddListener(
        EventKey::MANAGER_STARTGAME, tarvix::common::Listener(this, 1, [&](const auto&) { ++starts; }));
    Game& game = Load();
    // Set up: arena, mesh, three hidden bots, the player on its point, nobody but the player joined.
    EXPECT_TRUE(engine::NavMesh::hasNavMesh());
    // Three bots plus the player make four, while the alive count below stays at 1 because hidden
    // bots have not joined yet.
    EXPECT_EQ(game.allPlayer, 4);
    ASSERT_EQ(game.characterCaches.size(), 3u);
    for (const auto& bot : game.characterCaches)
        EXPECT_FALSE(bot->activeSelf());
    EXPECT_EQ(game.Alive(), 1);
    EXPECT_TRUE(Root().IsState(GameState::None));

    // The waiting room counts the arrivals 2/4 .. 4/4, one per revealed bot.
    auto* label = engine::FindGameObject("Waiting")->GetComponent<engine::Text>();
    std::vector<std::string> seen;
    // This repeats the loop of PlayUntilStarted by hand, because the label has to be sampled after
    // every frame to catch each text it shows.
    for (int i = 0; i < 600 && !Root().IsState(GameState::Playing); ++i) {
        Frames(1);
        // A text is stored when it differs from the last one stored and contains "/4". A count
        // that stays up for many frames therefore gives one entry, and other texts are skipped.
        if (label->text != (seen.empty() ? "" : seen.back()) && label->text.find("/4") != std::string::npos)
            seen.push_back(label->text);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{CountDownStart::WaitingText(2, 4), CountDownStart::WaitingText(3, 4),
                                        CountDownStart::WaitingText(4, 4)}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(game.Alive(), 4);
    EXPECT_EQ(Settings::CurrentLevel(), 1);
    // Two more seconds of play give a repeated start event the time to show up in the counter.
    Frames(120);
    EXPECT_EQ(starts, 1);
    // Everyone is on the arena: standing, or in the air over a turning blade.
    for (const auto& c : game.characters) {
        // The bounds leave room for a slight dip below the surface at height 0 and for a jump, but
        // not for a character that is falling off.
        EXPECT_GT(c->transform().position().y, -0.2f) << c->name();
        EXPECT_LT(c->transform().position().y, 2.f) << c->name();
    }
}

TEST_F(MatchScene, FromTheSixthLevelEverySpawnPointGetsABot) {
    // The level counter starts from zero, so 5 means the sixth level. It has to be set before
    // loading, which is when the bots are created.
    Settings::SetCurrentLevel(5);
    Game& game = Load();
    ASSERT_EQ(game.characterCaches.size(), 12u);
    for (const auto& bot : game.characterCaches)
        EXPECT_NEAR(bot->transform().position().y, 0.5f, 1e-4f);
    // The bots are revealed in a shuffled order, not in the order they were spawned (under Content).
    const engine::Transform& content = engine::FindGameObject("Content")->transform();
    // The child order under Content gives the order of creation and characterCaches the order of
    // reveal. Comparing plain pointers shows whether the same objects appear in another order.
    std::vector<engine::GameObject*> spawned, revealed;
    for (int i = 0; i < content.childCount(); ++i)
        spawned.push_back(&content.GetChild(i)->gameObject());
    for (const auto& bot : game.characterCaches)
        revealed.push_back(bot.get());
    EXPECT_NE(spawned, revealed);
    // The four-iterator form also fails on different lengths, so a missing bot, a duplicate or an
    // extra child under Content would be noticed.
    EXPECT_TRUE(std::is_permutation(spawned.begin(), spawned.end(), revealed.begin(), revealed.end()));
    auto* label = engine::FindGameObject("Waiting")->GetComponent<engine::Text>();
    PlayUntilStarted();
    // Twelve bots and the player make 13. The label keeps its last text after it is hidden, so it
    // can still be read here.
    EXPECT_EQ(label->text, CountDownStart::WaitingText(13, 13));
    EXPECT_FALSE(label->gameObject().activeSelf()); // hidden once the match runs
    EXPECT_EQ(game.Alive(), 13);
}

TEST_F(MatchScene, ShieldsEarnedAtHomeGoToThePlayerOnce) {
    GameResource* resources = GameResource::Instance();
    // Both flags are set before loading because the player takes them over during set-up. They
    // must read false afterwards, or the next match would hand out the same shields again.
    resources->SetIsShield(true);
    resources->SetIsShieldBlade(true);
    Game& game = Load();
    const TakeHit* hit = game.player->GetComponent<TakeHit>();
    EXPECT_TRUE(hit->Shield());
    EXPECT_TRUE(hit->ShieldBlade());
    EXPECT_NE(hit->shieldObject, nullptr);
    EXPECT_NE(hit->shieldBladeObject, nullptr);
    EXPECT_FALSE(resources->IsShield());
    EXPECT_FALSE(resources->IsShieldBlade());
}

TEST_F(MatchScene, LastBotDownWinsAndPays100) {
    Game& game = Load();
    PlayUntilStarted();
    // The bots are copied out first, because game.characters is the list of the living and deaths
    // change it. Looping over it while killing could invalidate the iteration.
    std::vector<engine::GameObject*> bots;
    for (const auto& c : game.characters)
        if (c != game.player) bots.push_back(c.get());
    for (engine::GameObject* bot : bots)
        Kill(bot);
    // No frame runs after the last kill, so the win has to be declared within the death itself and
    // not on a later update.
    EXPECT_TRUE(Root().IsState(GameState::Win));
    EXPECT_EQ(game.Position(), 1);
    EXPECT_EQ(Settings::Coin(), 100);
    ASSERT_EQ(game.leaderboard.size(), 4u);
    EXPECT_EQ(game.leaderboard.back(), game.player);
    // Places are handed out from the bottom: the first of four to die is fourth, and the survivor
    // is first and closes the leaderboard.
    EXPECT_EQ(bots.front()->GetComponent<Character>()->Position(), 4);
    const auto& played = engine::AudioSystem::Recorded();
    EXPECT_TRUE(
        std::any_of(played.begin(), played.end(), [](const auto& p) { return p.clip == "sounds/win"; }));
}

TEST_F(MatchScene, PlayerFallingOffLosesAndTheBotsPlayOn) {
    // No video is ever ready, so the death offers no revive.
    engine::sdk::AdConfig noVideos;
    // A fill of 0 means no video gets loaded. With a revive on offer, the death below would not
    // lead straight to the loss.
    noVideos.fill = 0.0;
    engine::sdk::AdMediation::Configure(noVideos, 1u, false);
    Game& game = Load();
    PlayUntilStarted();
    // The player steps off the arena: the fall kills it below height -5.
    game.player->transform().SetPosition({0.f, -6.f, 30.f});
    Frames(2);
    EXPECT_TRUE(Root().IsState(GameState::Lose));
    EXPECT_FALSE(game.player->activeSelf());
    // The player is the first of four to go, so it places fourth and is paid 70 instead of the
    // winner's 100.
    EXPECT_EQ(game.Position(), 4);
    EXPECT_EQ(Settings::Coin(), 70);
    // The three bots stay alive and the game is not stopped, so a loss ends the match for the
    // player but not for them.
    EXPECT_EQ(game.Alive(), 3);
    EXPECT_FALSE(game.IsStop());
}

} // namespace
