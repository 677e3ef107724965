/*
 * Checks the game's content table: which arena, lap, character, bot name and colour it hands out,
 * and which broken tables the loader turns down. The fixture writes a small table to a temporary
 * directory and loads it through GameResource::Instance. The level counter and the ownership of
 * characters live in the stored settings, not in the table, so the tests set those and ask the
 * table again. Unlock and use broadcasts are recorded in order. The shuffle is checked against the
 * same random draws repeated by hand.
 */
#include "match/resources/GameResource.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "framework/settings/Settings.h"
#include "tests/support/PrefsTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace floatfall;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::PrefStore;
using tarvix::common::Settings;

namespace {

// Three arenas, two normal characters and two elite ones, eight names: small enough to reason about.
const char* const Fixture = R"({"$type": "GameResource", "lapCounts": 10,
  "shield": {"prefab": "Prefabs/Shield/Shield"}, "shieldBlade": {"prefab": "Prefabs/ShieldBlade/ShieldBlade"},
  "mapDatas": [
    {"type": "Circle", "index": 0, "model": {"prefab": "Prefabs/CircleArena/CircleArena"}},
    {"type": "Train", "index": 1, "model": {"prefab": "Prefabs/TrainArena/TrainArena"}},
    {"type": "Square", "index": 2, "model": {"prefab": "Prefabs/SquareArena/SquareArena"}}],
  "names": ["N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"],
  "colors": ["#FF0000", "#00FF00"],
  "characterDatas": [
    {"name": "Starter", "cost": 0, "model": {"prefab": "Prefabs/Characters/Starter"}},
    {"name": "Runner", "cost": 100, "model": {"prefab": "Prefabs/Characters/Runner"}},
    {"name": "Knight", "type": "Elite", "model": {"prefab": "Prefabs/Characters/Knight"}},
    {"name": "Queen", "type": "Elite", "model": {"prefab": "Prefabs/Characters/Queen"}}]})";

// Each test starts from the fixture table and a store in which no character is owned or in use.
class GameResources : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        EventDispatcher::ClearAll();
        // The process id keeps test processes that run side by side out of each other's directory.
        dir_ =
            std::filesystem::temp_directory_path() / ("floatfall-gameresource-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "resources");
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before it is loaded.
        std::ofstream(dir_ / "resources/GameResource.json") << Fixture;
        // Has to come before the first Instance call below, which loads the table from this
        // directory.
        engine::Application::SetContentDirectory(dir_.string());
        for (EventKey key : {EventKey::UNLOCK_CHARACTER, EventKey::USE_CHARACTER})
            EventDispatcher::Instance().AddListener(
                key, {{}, [this, key](const tarvix::common::EventPayload&) { events.push_back(key); }});
        resource = GameResource::Instance();
        ASSERT_NE(resource, nullptr);
    }
    void TearDown() override {
        // The recording listeners capture this fixture, so they must be gone before it is.
        EventDispatcher::ClearAll();
        PrefsTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // Searches by name because sorting changes the places; an unknown name throws, so a misspelt
    // one fails the test instead of giving a null reference.
    CharacterData& Character(const std::string& name) {
        for (auto& c : resource->characterDatas)
            if (c->name == name) return *c;
        throw std::runtime_error("no character " + name);
    }
    static std::vector<std::string> Names(const std::vector<CharacterData*>& list) {
        std::vector<std::string> out;
        for (const CharacterData* c : list)
            out.push_back(c->name);
        return out;
    }

    // Borrowed, not owned: the reset test fetches a new pointer instead of reading through this
    // one.
    GameResource* resource = nullptr;
    std::vector<EventKey> events;

private:
    std::filesystem::path dir_;
};

int IndexOf(const GameResource& r, const MapData* map) {
    for (std::size_t i = 0; i < r.mapDatas.size(); ++i)
        if (r.mapDatas[i].get() == map) return static_cast<int>(i);
    // Also the answer for a null map, which therefore never equals an expected arena.
    return -1;
}

} // namespace

TEST_F(GameResources, LevelCounterPicksArenaLapAndNextArena) {
    struct Case {
        int level, arena, lap, next;
    };
    // With 10 laps and three arenas the arena is level / 10 modulo 3 and the lap is level modulo
    // 10. Level 45 gives 4 modulo 3 = arena 1, lap 5, next arena 2; level 25 gives arena 2, whose
    // successor wraps to 0.
    const Case cases[] = {{0, 0, 0, 1},  {9, 0, 9, 1},  {10, 1, 0, 2}, {25, 2, 5, 0},
                          {29, 2, 9, 0}, {30, 0, 0, 1}, {45, 1, 5, 2}, {1000, 1, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Settings::SetCurrentLevel(c.level);
        EXPECT_EQ(IndexOf(*resource, resource->CurrentMapData()), c.arena);
        EXPECT_EQ(resource->CurrentLap(), c.lap);
        EXPECT_EQ(IndexOf(*resource, resource->NextMapData()), c.next);
    }
}

TEST_F(GameResources, SingleArenaIsAlsoTheNextOne) {
    // With one arena each index wraps to 0: level 31 gives 3 modulo 1, and the one after it 4
    // modulo 1.
    resource->mapDatas.resize(1);
    for (int level : {0, 9, 10, 31}) {
        Settings::SetCurrentLevel(level);
        EXPECT_EQ(resource->CurrentMapData(), resource->mapDatas[0].get());
        EXPECT_EQ(resource->NextMapData(), resource->mapDatas[0].get());
    }
}

TEST_F(GameResources, FirstStartGivesTheStarterAwayOnce) {
    // An empty store: nobody owns anything, nothing is in use.
    EXPECT_EQ(resource->CurrentCharacter()->name, "Starter");
    EXPECT_EQ(Names(resource->OtherCharacter()),
              (std::vector<std::string>{"Starter", "Runner", "Knight", "Queen"}));

    resource->OnAwake();
    // The unlock is announced before the use, so a listener to the second event already finds the
    // character owned.
    EXPECT_EQ(events, (std::vector<EventKey>{EventKey::UNLOCK_CHARACTER, EventKey::USE_CHARACTER}));
    EXPECT_TRUE(Character("Starter").Unlocked());
    // The keys are written out as literals, so a change of spelling, which would cut players off
    // from their saved progress, fails here.
    EXPECT_EQ(PrefStore::GetString("USED_CHARCTER"), "Starter");
    EXPECT_TRUE(PrefStore::GetBool("UNLOCKED_Starter"));
    EXPECT_EQ(resource->CurrentCharacter()->name, "Starter");
    EXPECT_EQ(Names(resource->OtherCharacter()), (std::vector<std::string>{"Runner", "Knight", "Queen"}));

    // The second time the starter is owned: no broadcast.
    events.clear();
    resource->OnAwake();
    EXPECT_TRUE(events.empty());
}

TEST_F(GameResources, UseAndUnlockWriteTheirKeysAndBroadcast) {
    // Use stores the selection and broadcasts without asking whether the character is owned; the
    // reading side does that.
    Character("Runner").Use();
    EXPECT_EQ(events, (std::vector<EventKey>{EventKey::USE_CHARACTER}));
    EXPECT_FALSE(Character("Runner").Unlocked()); // using is not owning
    // A selection the player does not own is none: the first character stands in.
    EXPECT_FALSE(Character("Runner").Used());
    EXPECT_EQ(resource->CurrentCharacter()->name, "Starter");
    Character("Runner").SetUnlocked(true);
    // Used needs both the stored name and ownership. Runner's name was stored above, so owning it
    // is enough and no second Use is needed.
    EXPECT_TRUE(Character("Runner").Used());
    EXPECT_FALSE(Character("Starter").Used());
    EXPECT_EQ(resource->CurrentCharacter()->name, "Runner");

    events.clear();
    Character("Knight").UnlockElite();
    EXPECT_TRUE(events.empty());
    // Earning an elite has its own key, apart from the UNLOCKED_ key that marks ownership.
    EXPECT_TRUE(PrefStore::GetBool("UNLOCKED_ELITE_Knight"));

    // A stored character that the content no longer has: the first one stands in.
    PrefStore::SetString(CharacterData::USED_KEY, "Removed");
    EXPECT_EQ(resource->CurrentCharacter()->name, "Starter");
    // No character matches the stored name, so none is left out of the list.
    EXPECT_EQ(resource->OtherCharacter().size(), 4u);
}

TEST_F(GameResources, ShopSeesNormalCharactersAndEarnedElites) {
    Character("Queen").SetUnlocked(true); // owned but never earned: still hidden
    EXPECT_TRUE(Character("Runner").CanDisplay());
    EXPECT_FALSE(Character("Queen").CanDisplay());
    EXPECT_EQ(Names(resource->CharacterDisplays()), (std::vector<std::string>{"Starter", "Runner"}));

    Character("Knight").UnlockElite();
    // Knight is shown as soon as it is earned, although it is not owned yet.
    EXPECT_EQ(Names(resource->CharacterDisplays()),
              (std::vector<std::string>{"Starter", "Runner", "Knight"}));
}

TEST_F(GameResources, EliteCharactersAreEarnedInListOrder) {
    // The answer is the first elite in the table not earned yet, and null once there is none.
    EXPECT_EQ(resource->GetCharacterEliteUnlock()->name, "Knight");
    EXPECT_FALSE(resource->UnlockedEliteAll());
    Character("Knight").UnlockElite();
    EXPECT_EQ(resource->GetCharacterEliteUnlock()->name, "Queen");
    Character("Queen").UnlockElite();
    EXPECT_EQ(resource->GetCharacterEliteUnlock(), nullptr);
    EXPECT_TRUE(resource->UnlockedEliteAll());
}

TEST_F(GameResources, RandomUnlockChoosesAmongDisplayedCharactersNotOwned) {
    Character("Starter").SetUnlocked(true);
    // Only Runner is displayable and not owned (the elites are not earned).
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(resource->RandomCharacterUnlock()->name, "Runner");
    EXPECT_FALSE(resource->UnlockedAll());

    Character("Runner").SetUnlocked(true);
    EXPECT_EQ(resource->RandomCharacterUnlock(), nullptr);
    // Knight and Queen are not owned either, but an elite that is not earned does not count.
    EXPECT_TRUE(resource->UnlockedAll());

    // Earning an elite makes it displayable, so one more is left to own.
    Character("Knight").UnlockElite();
    EXPECT_FALSE(resource->UnlockedAll());
    EXPECT_EQ(resource->RandomCharacterUnlock()->name, "Knight");
}

TEST_F(GameResources, NamesAreDealtFromTheShuffledPoolThenTheLastRepeats) {
    resource->OnAwake();
    // OnAwake shuffles the names in place, so this copy holds the order in which they will be
    // dealt.
    const std::vector<std::string> pool = resource->names;
    std::vector<std::string> sorted = pool;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings back the fixture's list, so the shuffle neither loses nor doubles a name.
    EXPECT_EQ(sorted, (std::vector<std::string>{"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"}));

    // Ten bots, eight names: the ninth and tenth wear the eighth name.
    std::vector<std::string> dealt;
    // Each nameDisplay call takes the next name, so ten calls on one character stand for ten bots.
    for (int i = 0; i < 10; ++i)
        dealt.push_back(Character("Runner").nameDisplay());
    EXPECT_EQ(std::vector<std::string>(dealt.begin(), dealt.begin() + 8), pool);
    EXPECT_EQ(dealt[8], pool[7]);
    EXPECT_EQ(dealt[9], pool[7]);

    // The next OnAwake starts a fresh order.
    resource->OnAwake();
    // Minus one means that nothing has been dealt, so the next name is the one at index 0.
    EXPECT_EQ(resource->nameCount, -1);
    EXPECT_EQ(resource->GetCharacterName(), resource->names[0]);
}

TEST_F(GameResources, ShuffleSwapsEachPlaceWithADrawnLaterPlace) {
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    engine::Random::InitState(7);
    GameResource::Shuffle(list);

    // The same draws, made by hand from the same seed, give the same order.
    engine::Random::InitState(7);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // The upper bound 6 is excluded: place 0 draws from 0 to 5, place 4 from 4 to 5. The last
    // place has nothing after it, so six entries take five draws, and an extra draw would change
    // the order.
    for (int p = 0; p < 5; ++p)
        std::swap(expected[p], expected[engine::Random::Range(p, 6)]);
    EXPECT_EQ(list, expected);
    // Rules out a seed whose draws leave the list as it was, with which a Shuffle that does
    // nothing would pass.
    EXPECT_NE(list, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // A one-entry list draws nothing: the generator is where it was.
    engine::Random::InitState(7);
    std::vector<int> one{42};
    GameResource::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    const int next = engine::Random::Range(0, 1000000);
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
}

TEST_F(GameResources, SortsOrderByCostAndIndex) {
    // The list is now Queen, Knight, Runner, Starter. With costs 50, 500, 100 and 0 it must sort
    // to Starter, Queen, Runner, Knight, so neither the table order nor its reverse can pass.
    std::reverse(resource->characterDatas.begin(), resource->characterDatas.end());
    resource->characterDatas[0]->cost = 50;  // Queen
    resource->characterDatas[1]->cost = 500; // Knight
    resource->SortCharacter();
    EXPECT_EQ(resource->characterDatas[0]->name, "Starter");
    EXPECT_EQ(resource->characterDatas[1]->name, "Queen");
    EXPECT_EQ(resource->characterDatas[2]->name, "Runner");
    EXPECT_EQ(resource->characterDatas[3]->name, "Knight");

    // Index 9 puts the circle behind the train with 1 and the square with 2.
    resource->mapDatas[0]->index = 9;
    resource->SortMap();
    EXPECT_EQ(resource->mapDatas[0]->type, MapData::Type::Train);
    EXPECT_EQ(resource->mapDatas[2]->type, MapData::Type::Circle);
}

TEST_F(GameResources, RandomColorComesFromThePalette) {
    for (int i = 0; i < 20; ++i) {
        const engine::Color c = resource->RandomColor();
        EXPECT_TRUE(c == resource->colors[0] || c == resource->colors[1]);
    }
}

TEST_F(GameResources, LoadedOnceAndKeptUntilReset) {
    EXPECT_EQ(GameResource::Instance(), resource);
    resource->SetIsShield(true);
    resource->SetIsShieldBlade(true);
    EXPECT_TRUE(GameResource::Instance()->IsShield());
    EXPECT_TRUE(resource->mapDatas[0]->model.path() == "Prefabs/CircleArena/CircleArena");
    EXPECT_EQ(resource->shield.path(), "Prefabs/Shield/Shield");
    // The fixture does not set shieldTime, so this is the default of the type.
    EXPECT_EQ(resource->shieldTime, 5);

    // Shields wait in memory only: a fresh process (here: a reset) has none.
    engine::Engine::Reset();
    GameResource* fresh = GameResource::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsShield());
    EXPECT_FALSE(fresh->IsShieldBlade());
}

TEST_F(GameResources, TablesThatBreakTheInvariantsAreRejectedAtLoad) {
    struct Case {
        const char* edit; // JSON merged into the fixture
        const char* problem;
    };
    const Case cases[] = {
        {R"({"lapCounts": 0})", "lapCounts must be at least 1, found 0"},
        {R"({"mapDatas": []})", "mapDatas needs at least one arena"},
        {R"({"names": []})", "names needs at least one bot name"},
        {R"({"colors": []})", "colors needs at least one colour"},
        {R"({"characterDatas": [{"name": "Solo", "model": {"prefab": "P"}}]})",
         "characterDatas needs at least two characters"},
        {R"({"characterDatas": [{"name": "A", "model": {"prefab": "P"}}, {"name": "A", "model": {"prefab": "P"}}]})",
         "characterDatas/1: the name \"A\" is taken"},
        {R"({"characterDatas": [{"name": "A", "model": {"prefab": "P"}}, {"name": "B"}]})",
         "characterDatas/1 (\"B\") has no model"},
        {R"({"mapDatas": [{"type": "Train"}]})", "mapDatas/0 has no model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        nlohmann::json table = nlohmann::json::parse(Fixture);
        // A merge patch replaces an array as a whole: the edit with Solo leaves one character, not
        // five, while keys it does not name keep the fixture's values.
        table.merge_patch(nlohmann::json::parse(c.edit));
        // Each case overwrites the same file, so a failed load must not be remembered for the next
        // one.
        std::ofstream(engine::Resources::FilePath("Broken")) << table.dump();
        engine::LoadResult result = engine::Resources::TryLoad("Broken");
        EXPECT_FALSE(result.ok());
        // Looks for the problem as a part of the text, so the loader may put more around it.
        EXPECT_NE(result.ErrorText().find(c.problem), std::string::npos) << result.ErrorText();
    }
}

TEST_F(GameResources, CodeBuiltTableWithoutContentNeverCrashes) {
    // Built directly, this table skips the loader's checks, so each getter has to cope with empty
    // lists itself.
    GameResource empty;
    // Dividing level 12 by zero laps would crash, so the getters must test for zero first.
    empty.lapCounts = 0;
    Settings::SetCurrentLevel(12);
    EXPECT_EQ(empty.CurrentMapData(), nullptr);
    EXPECT_EQ(empty.NextMapData(), nullptr);
    EXPECT_EQ(empty.CurrentLap(), 0);
    EXPECT_EQ(empty.CurrentCharacter(), nullptr);
    EXPECT_EQ(empty.GetCharacterName(), "");
    EXPECT_EQ(empty.RandomColor(), engine::Color(1.f));
    EXPECT_EQ(empty.RandomCharacterUnlock(), nullptr);
    empty.OnAwake();
    empty.SortCharacter();
    // With no characters, nothing is left to own.
    EXPECT_TRUE(empty.UnlockedAll());
}
