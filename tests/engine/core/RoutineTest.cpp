/*
 * Exercises coroutines run by a behaviour: what each kind of wait waits for, how routines nest,
 * and what ends them early. Runner's routines add a line to steps as they pass each point, so a
 * test starts one, advances frames of 1/60 s and reads how far it got. Scheduler::Count shows
 * whether ended or stopped routines were really dropped. Two tests also cover actions queued on
 * the main thread dispatcher.
 */
#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <thread>
#include <vector>

using namespace engine;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> steps;
    bool flag = false;

    Routine Timed() {
        steps.push_back("begin");
        co_await Wait(1.f);
        steps.push_back("after game second");
    }
    Routine Realtime() {
        co_await WaitRealtime(1.f);
        steps.push_back("after real second");
    }
    // Runner's own Frames is a routine; the Frames(n) that tests call on the fixture advances the
    // engine.
    Routine Frames() {
        co_await NextFrame();
        steps.push_back("frame " + std::to_string(Time::frameCount()));
        co_await NextFrame();
        steps.push_back("frame " + std::to_string(Time::frameCount()));
    }
    Routine Until() {
        // Capturing this makes the condition read the current flag at each check instead of a copy
        // made at the start.
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag");
    }
    Routine Inner() {
        steps.push_back("inner begin");
        co_await Wait(0.1f);
        steps.push_back("inner end");
    }
    Routine Outer() {
        co_await Inner();
        steps.push_back("outer end");
    }
    // Ends without waiting for anything, which lets ManyQuick go through its whole loop in a
    // single call.
    Routine Quick() { co_return; }
    Routine ManyQuick() {
        // Long chains of awaits that end at once must not grow the stack.
        for (int i = 0; i < 100000; ++i)
            co_await Quick();
        steps.push_back("many done");
    }
    Routine EndFrame() {
        co_await EndOfFrame();
        steps.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

} // namespace

// 59 frames make 0.983 s, just short of the wait; the 60th completes the second.
TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesAfterGameTime) {
    runner->StartCoroutine(runner->Timed());
    EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});
    Frames(59);
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "after game second");
}

// 120 frames are two real seconds but no game time, so the real wait of 1 s ends while the game
// wait and the 0.5 s delay stand still. Back at normal speed, 61 frames give 1.017 s, enough for
// both.
TEST_F(RoutineTest, TimeScaleZeroHaltsGameTimeWaitsAndDispatcherDelaysButNotRealTime) {
    int delayed = 0;
    runner->StartCoroutine(runner->Timed());
    runner->StartCoroutine(runner->Realtime());
    MainThreadDispatcher::Enqueue([&] { ++delayed; }, 0.5f);
    Time::SetTimeScale(0.f);
    Frames(120);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "after real second"}));
    EXPECT_EQ(delayed, 0);
    Time::SetTimeScale(1.f);
    Frames(61);
    EXPECT_EQ(runner->steps.back(), "after game second");
    EXPECT_EQ(delayed, 1);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    // Brings the frame count to 1 before the routine starts, so its two waits end in frames 2 and
    // 3, one for each frame.
    Frames(1);
    runner->StartCoroutine(runner->Frames());
    Frames(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame 2", "frame 3"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    runner->StartCoroutine(runner->Until());
    Frames(3);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"flag"});
}

TEST_F(RoutineTest, AwaitingAnotherRoutineContinuesWhenItEnds) {
    runner->StartCoroutine(runner->Outer());
    EXPECT_EQ(runner->steps, std::vector<std::string>{"inner begin"});
    // The inner wait of 0.1 s is 6 frames; the seventh leaves room for rounding. Outer goes on in
    // the same frame in which Inner ends.
    Frames(7);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"inner begin", "inner end", "outer end"}));
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, LongChainsOfQuickAwaitsDoNotOverflow) {
    runner->StartCoroutine(runner->ManyQuick());
    // No frame has been advanced: all 100000 awaits finish inside StartCoroutine.
    EXPECT_EQ(runner->steps, std::vector<std::string>{"many done"});
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    Frames(1);
    runner->StartCoroutine(runner->EndFrame());
    // Started after frame 1, the routine resumes within frame 2 instead of waiting for a later
    // one.
    Frames(1);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"end of frame 2"});
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    runner->StartCoroutine(runner->Timed());
    runner->gameObject().SetActive(false);
    // Deactivation drops the routine at once, without a frame. Activating the object again does
    // not revive it, though the 120 frames that follow are twice its wait.
    EXPECT_EQ(Scheduler::Count(), 0u);
    runner->gameObject().SetActive(true);
    Frames(120);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});

    runner->StartCoroutine(runner->Timed());
    Destroy(&runner->gameObject());
    // Destroy takes effect at the end of a frame, so one has to pass before the count is checked.
    Frames(1);
    EXPECT_EQ(Scheduler::Count(), 0u);
}

// Unlike deactivating the object, disabling just the behaviour leaves its routine running to the
// end.
TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    runner->StartCoroutine(runner->Timed());
    runner->SetEnabled(false);
    Frames(60);
    EXPECT_EQ(runner->steps.back(), "after game second");
}

TEST_F(RoutineTest, StopCoroutineAndStopAll) {
    Coroutine c = runner->StartCoroutine(runner->Timed());
    runner->StartCoroutine(runner->Realtime());
    runner->StopCoroutine(c);
    // The one left is Realtime: stopping by handle must not touch other routines of the same
    // behaviour.
    EXPECT_EQ(Scheduler::Count(), 1u);
    runner->StopAllCoroutines();
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    runner->gameObject().SetActive(false);
    EXPECT_FALSE(runner->StartCoroutine(runner->Timed()));
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started"));
}

TEST_F(RoutineTest, ActionsFromOtherThreadsRunDuringTheFrame) {
    int ran = 0;
    std::thread worker([&] { MainThreadDispatcher::Enqueue([&] { ++ran; }); });
    // Joining first guarantees that the action is queued before the check. A count still at 0
    // shows that Enqueue did not run it on the worker thread.
    worker.join();
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}
