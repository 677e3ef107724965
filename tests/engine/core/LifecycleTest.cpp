/*
 * Pins down when each lifecycle callback runs: on adding a component, on activation and enabling,
 * during a frame, and on destruction. Recorder writes its id and the callback name to a shared
 * log, which the fixture empties before each test and some tests empty again to look at one phase
 * alone. Ref handles show whether an object is still alive without touching a raw pointer that may
 * be stale.
 */
#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> calls;

// The id tells several recorders apart in one log. It is set after AddComponent returns, so an
// Awake run by that call is still logged as \"r\".
struct Recorder : Behaviour {
    std::string id = "r";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

class Lifecycle : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

} // namespace

TEST_F(Lifecycle, FrameOrderOfANewBehaviour) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run as the component is added; Start waits for the frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    // One frame of 0.02 s holds exactly one fixed step.
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

// Even Awake is held back while the object is inactive. Activation then runs Awake and OnEnable
// inside SetActive itself, with no frame needed.
TEST_F(Lifecycle, ObjectCreatedInactiveRunsNothingUntilActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    Frames(3);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_TRUE(r->isActiveAndEnabled());
}

// Only the child carries a recorder. Its own active flag stays true while the parent is off, which
// is why it comes back with the parent; Awake is not repeated.
TEST_F(Lifecycle, ActivationChangesReachTheWholeHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>()->id = "child";
    calls.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
    GameObject* go = GameObject::Create("a");
    // The object is switched off first so that the recorder can be disabled before it awakes;
    // added to an active object, it would run OnEnable at once.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
    calls.clear();
    // OnEnable runs straight away, while the Start that was held back comes in the next frame,
    // ahead of FixedUpdate.
    r->SetEnabled(true);
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(Lifecycle, StartRunsOnceAcrossReenabling) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Frames(1, 0.01f);
    // Start already ran in the first frame, so this off and on must not queue it again for the
    // second.
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frames(1, 0.01f);
    int starts = 0;
    for (auto& c : calls)
        starts += c == "r.Start";
    EXPECT_EQ(starts, 1);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>()->id = "parent";
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>()->id = "child";
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    Frames(1, 0.01f);
    calls.clear();

    Destroy(parent);
    // Still alive until the frame ends.
    EXPECT_TRUE(parentRef);
    Frames(1, 0.01f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    // The frame still updated both, then each was disabled before any was destroyed.
    const std::vector<std::string> tail(calls.end() - 4, calls.end());
    // Disabling goes from parent to child, destroying from child to parent, so a child's OnDestroy
    // runs before that of its parent.
    EXPECT_EQ(tail, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "child.OnDestroy",
                                              "parent.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForGameTime) {
    Ref<GameObject> go(GameObject::Create("a"));
    Destroy(go.get(), 0.5f);
    Frames(29); // 0.483 s
    EXPECT_TRUE(go);
    // At 60 frames a second the delay of 0.5 s is 30 frames. Checking after 29 and after 31 keeps
    // rounding in the summed frame times from deciding the result.
    Frames(2);
    EXPECT_FALSE(go);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("a");
    Ref<Recorder> r(go->AddComponent<Recorder>());
    Destroy(r.get());
    Frames(1);
    EXPECT_FALSE(r);
    // The object itself lives on and can still be asked for its components.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(calls.back(), "r.OnDestroy");
}

// The recorder is added in the middle of the Update phase. It awakes on the spot, but Start,
// Update and even the LateUpdate still to come in that frame wait for the next one.
TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            // Without this guard the second frame would add another recorder, whose Awake and
            // OnEnable would spoil the second log.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>();
        }
    };
    GameObject::Create("a")->AddComponent<Spawner>();
    // Frames shorter than the fixed step keep FixedUpdate out of the picture.
    Frames(1, 0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    Frames(1, 0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
}
