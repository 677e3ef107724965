/*
 * Checks that the engine walks just those components that override a frame callback, and that the
 * lists it walks stay right while components are switched off, switched on or destroyed. Small
 * behaviours append a line to the shared call log when a callback runs; tests step frames and
 * compare that log with the expected order and the counts held by Lifecycle. The last test leaves
 * callbacks aside and compares transform matrices with a product built by hand.
 */
#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> calls;

struct Updater : Behaviour {
    std::string id = "u";
    void Update() override { calls.push_back(id + ".Update"); }
};
// Inherits its override from Updater.
struct DerivedUpdater : Updater {};
// The override is private, so the detection has to work without being able to name the member from
// outside the class.
struct PrivateFixed : Behaviour {
private:
    void FixedUpdate() override { calls.push_back("p.FixedUpdate"); }
};
struct Silent : Behaviour {};
// Made by the registry's factory, as content loading and cloning make components.
struct RegisteredLate : Behaviour {
    void LateUpdate() override { calls.push_back("r.LateUpdate"); }
};
ENGINE_REGISTER_TYPE(RegisteredLate, "FrameCallbacksTest.RegisteredLate") {}

// Changes the Update list while that list is being walked. target must be set before the first
// frame, since Update uses it unchecked.
struct SwitchesOff : Behaviour {
    Behaviour* target = nullptr;
    void Update() override {
        calls.push_back("s.Update");
        target->SetEnabled(false);
    }
};

// Exact equality also rules out extra bits: a type marked for a callback it does not override
// fails the build here.
static_assert(FrameCallbacksOf<Updater>() == UpdateCallback);
static_assert(FrameCallbacksOf<DerivedUpdater>() == UpdateCallback);
static_assert(FrameCallbacksOf<PrivateFixed>() == FixedUpdateCallback);
static_assert(FrameCallbacksOf<Silent>() == 0u);

class FrameCallbacks : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

} // namespace

TEST_F(FrameCallbacks, OnlyOverriddenCallbacksAreWalkedAndEachStillRuns) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Updater>();
    go->AddComponent<DerivedUpdater>()->id = "d";
    go->AddComponent<PrivateFixed>();
    go->AddComponent<Silent>();
    // Here the component type is known only by its registered name, so its callbacks must be found
    // without the template argument the other calls supply.
    go->AddComponent(*TypeRegistry::Find("FrameCallbacksTest.RegisteredLate"));

    EXPECT_EQ(Lifecycle::liveCount(), 5u);
    EXPECT_EQ(Lifecycle::callbackCount(UpdateCallback), 2u);
    EXPECT_EQ(Lifecycle::callbackCount(FixedUpdateCallback), 1u);
    EXPECT_EQ(Lifecycle::callbackCount(LateUpdateCallback), 1u);
    // One frame of 0.02 s holds exactly one fixed step.
    Frames(1, 0.02f);
    // The phases run in the order fixed, normal, late; within Update the components keep the order
    // in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.FixedUpdate", "u.Update", "d.Update", "r.LateUpdate"}));
}

// The walk starts as 1, switch, 2, 3. The switch turns 2 off before its turn, so 2 is skipped in
// that same frame, while 3 must not be lost through the change.
TEST_F(FrameCallbacks, SwitchedOffDuringTheWalkIsSkippedAndComesBackLast) {
    GameObject* go = GameObject::Create("a");
    auto* first = go->AddComponent<Updater>();
    first->id = "1";
    auto* switcher = go->AddComponent<SwitchesOff>();
    auto* second = go->AddComponent<Updater>();
    second->id = "2";
    auto* third = go->AddComponent<Updater>();
    third->id = "3";
    switcher->target = second;

    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"1.Update", "s.Update", "3.Update"}));

    // Switched on again, it joins the end of the walk; one behind the switch still runs this time.
    calls.clear();
    switcher->target = first;
    second->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"1.Update", "s.Update", "3.Update", "2.Update"}));
    // 1 had its turn before the switch turned it off, so it is logged but no longer counted; the
    // switch, 3 and 2 remain.
    EXPECT_EQ(Lifecycle::callbackCount(UpdateCallback), 3u);
}

TEST_F(FrameCallbacks, DestroyedComponentsLeaveEveryList) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Updater>();
    go->AddComponent<PrivateFixed>();
    DestroyImmediate(go);

    EXPECT_EQ(Lifecycle::liveCount(), 0u);
    EXPECT_EQ(Lifecycle::callbackCount(UpdateCallback), 0u);
    EXPECT_EQ(Lifecycle::callbackCount(FixedUpdateCallback), 0u);
    // Two frames of 0.02 s reach both Update and FixedUpdate, so an entry left behind in either
    // list would be called.
    Frames(2, 0.02f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FrameCallbacks, TransformChangesAreCountedAndMatricesStayTranslateRotateScale) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // The counter is static and may already have moved while the objects were created, so only
    // differences from here on are compared.
    const unsigned long long before = Transform::changeCount();
    parent->transform().SetLocalPosition({1.f, 2.f, 3.f});
    parent->transform().SetLocalEulerAngles({10.f, 40.f, -20.f});
    parent->transform().SetLocalScale({2.f, 0.5f, 1.5f});
    child->transform().SetLocalPosition({-1.f, 0.f, 4.f});
    child->transform().SetLocalEulerAngles({0.f, 90.f, 30.f});
    // Five setters ran, each with a new value. The lower bound leaves room for an implementation
    // that counts more than one change per call.
    EXPECT_GE(Transform::changeCount(), before + 5);

    const unsigned long long still = Transform::changeCount();
    (void)child->transform().position();
    EXPECT_EQ(Transform::changeCount(), still) << "reading a pose changes nothing";

    auto trs = [](const Transform& t) {
        return glm::translate(Matrix4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Matrix4(1.f), t.localScale());
    };
    // The parent's uneven scale combined with the child's rotation gives a sheared matrix, which
    // no single position, rotation and scale can express. The world matrix therefore has to be the
    // real product, parent on the left.
    const Matrix4 expected = trs(parent->transform()) * trs(child->transform());
    const Matrix4& actual = child->transform().localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << c << "," << r;
}
