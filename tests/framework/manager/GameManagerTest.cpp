/*
 * Checks how GameManager passes phase calls to its managers, broadcasts events and changes state.
 * MakeRoot builds a root over Recorder managers, and Listen hooks a PhaseListener to the
 * dispatcher. Both write to one shared journal, so comparing it with an expected list checks the
 * calls and their order together. Later tests cover dead and duplicate entries, a scene reload and
 * the flushing of stored preferences.
 */
#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "framework/settings/PrefStore.h"

#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace tarvix::common;
using engine::GameObject;

namespace {

// Outlives a single test, so SetUp empties it. Tests also clear it after setup calls whose entries
// they don't want to compare.
std::vector<std::string> journal;

/// A manager that writes every phase call, and the state it saw, to the journal.
struct Recorder : Manager {
    std::string id;
    GameManager* root = nullptr;
    // Gives "m0.Win@Playing" if the root is in Playing at the moment of the call, and plain
    // "m0.Init" in another state or when no root was set.
    void Note(const char* phase) {
        journal.push_back(id + "." + phase + (root && root->IsState(GameState::Playing) ? "@Playing" : ""));
    }
    void Init() override { Note("Init"); }
    void StartGame() override { Note("StartGame"); }
    void Win() override { Note("Win"); }
    void Lose() override { Note("Lose"); }
    void RePlay() override { Note("RePlay"); }
    void Next() override { Note("Next"); }
};

// A type of its own, so that a lookup by class can tell it from plain recorders. It is still a
// Recorder, so a lookup for that class can match it too.
struct Game : Recorder {
    static Game* Instance() { return ManagerInstance<Game>::Instance(); }
};

struct PhaseListener {
    GameManager* root = nullptr;
    void OnStart() { journal.push_back(root->IsState(GameState::Playing) ? "event@Playing" : "event"); }
    void OnWin() { journal.push_back("MANAGER_WIN"); }
    void OnLose() { journal.push_back("MANAGER_LOSE"); }
};

class GameManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The dispatcher and the journal are shared between tests, so both start empty here.
        // TearDown clears the dispatcher again, because the listeners registered by a test are
        // members of this fixture or locals of the test body.
        EventDispatcher::ClearAll();
        journal.clear();
        // The scene builder is empty: each test makes its own objects. The reload test registers
        // another builder under the same number.
        engine::SceneManager::RegisterScene(1, "Match", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediate(1);
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    /// A scene with a root manager over `count` recorders, built asleep and woken as a scene is.
    GameManager* MakeRoot(int count) {
        GameObject* holder = GameObject::Create("managers");
        // Kept inactive until the ids, root pointers and list are filled in. Init runs on waking,
        // so an active holder would run it before there was a list to go through.
        holder->SetActive(false);
        auto* root = holder->AddComponent<GameManager>();
        for (int i = 0; i < count; ++i) {
            // Only the first recorder is a Game, so MakeRoot(0) makes none and MakeRoot(3) makes
            // one Game and two plain recorders, with ids m0 to m2.
            Recorder* r = i == 0 ? holder->AddComponent<Game>() : holder->AddComponent<Recorder>();
            r->id = "m" + std::to_string(i);
            r->root = root;
            root->managers.emplace_back(r);
        }
        holder->SetActive(true);
        return root;
    }

    PhaseListener listener;
    void Listen(GameManager* root) {
        listener.root = root;
        auto& hub = EventDispatcher::Instance();
        hub.AddListener(EventKey::MANAGER_STARTGAME, &listener, &PhaseListener::OnStart);
        hub.AddListener(EventKey::MANAGER_WIN, &listener, &PhaseListener::OnWin);
        hub.AddListener(EventKey::MANAGER_LOSE, &listener, &PhaseListener::OnLose);
    }
};

} // namespace

// The second size check comes after Instance() was called, and shows that asking for the instance
// doesn't run Init again.
TEST_F(GameManagerTest, CreationRunsInitOnceAcrossManagersInOrder) {
    GameManager* root = MakeRoot(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"m0.Init", "m1.Init"}));
    EXPECT_EQ(GameManager::Instance(), root);
    EXPECT_EQ(journal.size(), 2u);
}

// The asker is created ahead of the root under the same sleeping holder, and its Awake asks for
// the instance. The single "m.Init" shows that Init isn't repeated when the root itself wakes.
TEST_F(GameManagerTest, InstanceAskedEarlyRunsInitBeforeCreation) {
    struct EarlyAsker : engine::Behaviour {
        GameManager* seen = nullptr;
        void Awake() override { seen = GameManager::Instance(); }
    };
    GameObject* holder = GameObject::Create("scene");
    holder->SetActive(false);
    auto* asker = GameObject::Create("asker", &holder->transform())->AddComponent<EarlyAsker>();
    auto* root = GameObject::Create("root", &holder->transform())->AddComponent<GameManager>();
    auto* m = root->gameObject().AddComponent<Recorder>();
    m->id = "m";
    root->managers.emplace_back(m);
    holder->SetActive(true);
    EXPECT_EQ(asker->seen, root);
    EXPECT_EQ(journal, std::vector<std::string>{"m.Init"});
}

// Neither entry carries "@Playing": the new state is written only after the managers and then the
// listeners have been called.
TEST_F(GameManagerTest, ManagersAndListenersSeeTheOldStateDuringATransition) {
    GameManager* root = MakeRoot(1);
    Listen(root);
    journal.clear();
    root->StartGame();
    EXPECT_EQ(journal, (std::vector<std::string>{"m0.StartGame", "event"}));
    EXPECT_TRUE(root->IsState(GameState::Playing));
}

// Win and Lose act only while Playing. Once Win has been written, the Lose that follows adds
// nothing to the journal and leaves the state alone.
TEST_F(GameManagerTest, EndStatesAreExclusive) {
    GameManager* root = MakeRoot(1);
    Listen(root);
    // Win before any start does nothing.
    root->Win();
    EXPECT_TRUE(root->IsState(GameState::None));
    root->StartGame();
    journal.clear();
    root->Win();
    root->Lose();
    EXPECT_EQ(journal, (std::vector<std::string>{"m0.Win@Playing", "MANAGER_WIN"}));
    EXPECT_TRUE(root->IsState(GameState::Win));
    // Start, replay and next are not guarded.
    root->RePlay();
    EXPECT_TRUE(root->IsState(GameState::Playing));
}

// Lose broadcasts while the state is still Playing. The listener's StartGame runs to its end and
// writes Playing, then the outer Lose resumes and writes its own state over it.
TEST_F(GameManagerTest, NestedTransitionRunsInsideAndTheOuterStateIsWrittenLast) {
    GameManager* root = MakeRoot(0);
    struct StartOnLose {
        GameManager* root;
        void OnLose() { root->StartGame(); }
    } nested{root};
    EventDispatcher::Instance().AddListener(EventKey::MANAGER_LOSE, &nested, &StartOnLose::OnLose);
    root->StartGame();
    root->Lose();
    EXPECT_TRUE(root->IsState(GameState::Lose));
}

TEST_F(GameManagerTest, EmptyListStillBroadcastsAndChangesState) {
    GameManager* root = MakeRoot(0);
    Listen(root);
    root->StartGame();
    root->Lose();
    EXPECT_EQ(journal, (std::vector<std::string>{"event", "MANAGER_LOSE"}));
    EXPECT_TRUE(root->IsState(GameState::Lose));
}

// The list becomes m0, the doomed one, m1, m2. The doomed recorder sits on an object of its own,
// so destroying it leaves the others alive. Its dead entry is skipped but not removed, hence the
// size of 4.
TEST_F(GameManagerTest, DestroyedManagerIsReportedOncePerTransitionAndSkipped) {
    GameManager* root = MakeRoot(3);
    GameObject* lone = GameObject::Create("lone");
    auto* doomed = lone->AddComponent<Recorder>();
    root->managers.insert(root->managers.begin() + 1, engine::Ref<Manager>(doomed));
    engine::DestroyImmediate(lone);
    journal.clear();
    root->StartGame();
    EXPECT_EQ(journal, (std::vector<std::string>{"m0.StartGame", "m1.StartGame", "m2.StartGame"}));
    EXPECT_EQ(log.Count("Manager not found", spdlog::level::err), 1);
    EXPECT_EQ(root->managers.size(), 4u);
}

// The list doesn't filter duplicates: two adds give two Init calls and two StartGame calls.
// RemoveThread takes out one entry per call, which leaves one of the two.
TEST_F(GameManagerTest, AddThreadInitsAtOnceAndDuplicatesGetEveryCall) {
    GameManager* root = MakeRoot(0);
    auto* extra = root->gameObject().AddComponent<Recorder>();
    extra->id = "extra";
    root->AddThread(extra);
    root->AddThread(extra);
    EXPECT_EQ(journal, (std::vector<std::string>{"extra.Init", "extra.Init"}));
    journal.clear();
    root->StartGame();
    EXPECT_EQ(journal, (std::vector<std::string>{"extra.StartGame", "extra.StartGame"}));
    root->RemoveThread(extra);
    EXPECT_EQ(root->managers.size(), 1u);
    // The root manager never drives itself.
    root->AddThread(root);
    EXPECT_EQ(root->managers.size(), 1u);
}

// The lookup by class returns the first match in the list, so asking for Recorder gives the Game
// at m0.
TEST_F(GameManagerTest, GetManagerAndCachedInstanceFollowTheSceneReload) {
    GameManager* root = MakeRoot(2);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    engine::Ref<Game> old(game);
    EXPECT_EQ(root->GetManager<Game>(), game);
    EXPECT_EQ(root->GetManager<Recorder>(), game);

    // Replaces the empty builder, so the reload makes a new root with one Game. The old objects
    // are gone after the next frame, so from there on the test goes through Instance() and no
    // longer uses root or game.
    engine::SceneManager::RegisterScene(1, "Match", [this](engine::Scene&) { MakeRoot(1); });
    root->StartGame();
    root->Reload();
    EXPECT_TRUE(root->IsState(GameState::None));
    Frames(1);
    EXPECT_FALSE(old);
    Game* fresh = Game::Instance();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->GetManager<Game>(), fresh);
    EXPECT_TRUE(GameManager::Instance()->IsState(GameState::None));
}

// Watches the size of the database's write-ahead log: a write makes it grow, and a flush brings it
// back to zero bytes.
TEST_F(GameManagerTest, FocusChangesAndQuitFlushTheStore) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("floatfall-manager-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Preferences::Open(dir.string());
    const auto wal = std::filesystem::path(engine::Preferences::databasePath() + "-wal");
    MakeRoot(0);
    for (bool focus : {false, true}) {
        PrefStore::SetInt("COIN", focus ? 1 : 2);
        // Without this check an empty log afterwards would prove nothing, since the write might
        // never have been in it.
        ASSERT_GT(std::filesystem::file_size(wal), 0u);
        engine::Engine::SendApplicationFocus(focus);
        EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    }
    PrefStore::SetInt("COIN", 3);
    engine::Engine::SendApplicationQuit();
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    // The database is closed before its folder is deleted.
    engine::Preferences::Close();
    std::filesystem::remove_all(dir);
}
