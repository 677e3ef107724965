/*
 * Tests the singleton kinds that need no template: a plain C++ object, a component that creates
 * its own object on demand, and one that must already be placed in the scene. Both component kinds
 * also have a variant that outlives a scene load. Tests start in an empty scene registered as 0,
 * which the last test loads again to see which instances are replaced.
 */
#include "framework/singleton/Singleton.h"
#include "framework/singleton/SingletonBind.h"
#include "framework/singleton/SingletonFree.h"

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace tarvix::common;
using engine::GameObject;

namespace {

struct Plain : Singleton<Plain> {
    int initializeCalls = 0;
    void Initialize() override {
        // The override replaces the base version, so that has to be called explicitly to keep its
        // work.
        Singleton<Plain>::Initialize();
        ++initializeCalls;
    }
};

struct FreeService : SingletonFree<FreeService> {
    int awakes = 0;
    void OnAwake() override { ++awakes; }
};
struct FreeAliveService : SingletonFreeAlive<FreeAliveService> {};
struct BoundService : SingletonBind<BoundService> {
    int awakes = 0;
    void OnAwake() override { ++awakes; }
};
struct BoundAliveService : SingletonBindAlive<BoundAliveService> {};

class SingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::RegisterScene(0, "Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediate(0);
    }
};

} // namespace

TEST_F(SingletonTest, PlainSingletonInitializesOnce) {
    Plain& a = Plain::Instance();
    Plain& b = Plain::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.initializeCalls, 1);
    EXPECT_TRUE(a.isInitialized());
}

TEST_F(SingletonTest, FreeKindMakesOneObjectWithOneWarning) {
    FreeService* first = FreeService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "FreeService");
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(FreeService::Instance(), first);
    // Instance() has run twice by now, but the second call found the first object, so only one
    // warning is expected.
    EXPECT_EQ(
        log.Count("[Singleton] Class FreeService not found! Create empty instance", spdlog::level::warn), 1);
    EXPECT_EQ(engine::FindObjectsOfType<FreeService>().size(), 1u);
}

TEST_F(SingletonTest, BindKindReportsAMissingComponent) {
    EXPECT_EQ(BoundService::Instance(), nullptr);
    EXPECT_EQ(
        log.Count("[Singleton] Class BoundService must be added to scene before run!", spdlog::level::err),
        1);
    // The earlier null result must not stick: a component added afterwards is found by the next
    // call.
    auto* placed = GameObject::Create("placed")->AddComponent<BoundService>();
    EXPECT_EQ(BoundService::Instance(), placed);
}

TEST_F(SingletonTest, DuplicateIsDestroyedWithItsObjectAndSkipsOnAwake) {
    auto* first = GameObject::Create("first")->AddComponent<BoundService>();
    // Held by Ref because adding the duplicate component destroys the whole object, and the check
    // below still has to ask about it.
    engine::Ref<GameObject> second(GameObject::Create("second"));
    second->AddComponent<BoundService>();
    EXPECT_FALSE(second);
    EXPECT_EQ(BoundService::Instance(), first);
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(log.Count("[MonoSingleton] Class BoundService is initialized multiple times"), 1);
}

TEST_F(SingletonTest, SceneLoadReplacesPlainKindsAndKeepsSurvivingOnes) {
    FreeService* free = FreeService::Instance();
    FreeAliveService* alive = FreeAliveService::Instance();
    // Placed by hand, since the bind kind reports a missing component instead of creating one.
    auto* boundAlive = GameObject::Create("bound")->AddComponent<BoundAliveService>();
    engine::Ref<FreeService> freeRef(free);

    engine::SceneManager::LoadScene(0);
    // LoadScene only takes effect as frames run, so one must pass before the checks.
    Frames(1);

    EXPECT_FALSE(freeRef);
    FreeService* again = FreeService::Instance();
    EXPECT_NE(again, nullptr);
    // The surviving kinds must be the very same objects, so their addresses are compared; the
    // plain kind only has to exist again.
    EXPECT_EQ(FreeAliveService::Instance(), alive);
    EXPECT_EQ(BoundAliveService::Instance(), boundAlive);
}
