/*
 * Drives the tween library frame by frame and compares objects, plain values and callbacks with
 * what the curves predict. A test makes a tween or a sequence, steps the engine with Frames, and
 * reads the result through the transform or through the variable behind a getter and setter pair.
 * Tween handles are kept to ask whether the work is still active after it ended, was killed or
 * lost its target. Tweens, time scale and log are engine-wide state, so the tests rely on the
 * fixture and on Engine::Reset for a clean start.
 */
#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float Frame = 1.f / 60.f;

class TweenTest : public testsupport::EngineTest {
protected:
    GameObject* Make(const std::string& name = "item") { return GameObject::Create(name); }
};

// Closed forms of the curves, written out independently of the library that provides them.
float Expected(Ease ease, float t) {
    // c3 is c1 + 1 so that InBack ends at c3 - c1 = 1. Half-way it gives 2.70158 * 0.125 - 1.70158
    // * 0.25, about -0.088, which is behind the start; OutBack mirrors it with about 1.088, past
    // the end.
    constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    default:
        // A NaN makes the EXPECT_NEAR that uses it fail, so a case added with an ease that has no
        // formula here cannot pass by accident.
        return NAN;
    }
}

} // namespace

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsExactlyOnTheEndAtItsDuration) {
    struct Case {
        Ease ease;
        bool setEase; // false: the default ease, which is OutQuad
    };
    // The two Back curves leave the range between start and end, so a tween that clamped its
    // progress to 0..1 would fail on them. With x going from 1 to 11, the half-way values are 8.5
    // for OutQuad, 6 for Linear, about 0.12 for InBack and about 11.88 for OutBack.
    const Case cases[] = {
        {Ease::OutQuad, false}, {Ease::Linear, true}, {Ease::InBack, true}, {Ease::OutBack, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        GameObject* go = Make();
        go->transform().SetPosition({1.f, 2.f, 3.f});
        const Vector3 end{11.f, -2.f, 3.5f};
        Tween tween = Tweens::Move(go->transform(), end, 0.5f);
        if (c.setEase) tween.SetEase(c.ease);

        // Half-way (15 frames of 1/60 s) the position sits on the curve.
        Frames(15, Frame);
        const float e = Expected(c.ease, 0.5f);
        const Vector3 mid = Vector3{1.f, 2.f, 3.f} + (end - Vector3{1.f, 2.f, 3.f}) * e;
        EXPECT_NEAR(go->transform().position().x, mid.x, 1e-3f);
        EXPECT_NEAR(go->transform().position().y, mid.y, 1e-3f);

        // One frame short of the duration it is still playing and not yet at the end.
        Frames(14, Frame);
        EXPECT_TRUE(tween.isActive());
        // Exact inequality is enough here: with one of 30 frames left, the curves in the table
        // have not reached 1 yet.
        EXPECT_NE(go->transform().position(), end);

        // At the duration it lands exactly on the end and is done.
        Frames(1, Frame);
        EXPECT_FALSE(tween.isActive());
        EXPECT_EQ(go->transform().position(), end);
        Frames(5, Frame);
        // Five frames past the end show that a finished tween writes nothing more.
        EXPECT_EQ(go->transform().position(), end);
    }
}

TEST_F(TweenTest, TransformKindsReachTheirTargets) {
    GameObject* parent = Make("parent");
    // The parent's offset separates local from world space: the child's local y of 5 must read as
    // 15 in the world. A LocalMove that wrote world positions would fail one of the two position
    // checks.
    parent->transform().SetPosition({0.f, 10.f, 0.f});
    GameObject* go = GameObject::Create("child", &parent->transform());
    go->transform().SetLocalPosition({1.f, 2.f, 3.f});

    Tweens::LocalMove(go->transform(), {4.f, 5.f, 6.f}, 0.2f);
    Tweens::Scale(go->transform(), 2.f, 0.2f);
    // InOutBack swings past its target on the way, so this also checks that the rotation settles
    // at 90 degrees. The angle gets a tolerance, unlike the position and scale, which must match
    // exactly.
    Tweens::LocalRotate(go->transform(), {0.f, 90.f, 0.f}, 0.2f).SetEase(Ease::InOutBack);
    Frames(12, Frame);
    EXPECT_EQ(go->transform().localPosition(), Vector3(4.f, 5.f, 6.f));
    EXPECT_EQ(go->transform().position(), Vector3(4.f, 15.f, 6.f));
    EXPECT_EQ(go->transform().localScale(), Vector3(2.f));
    EXPECT_NEAR(go->transform().localEulerAngles().y, 90.f, 1e-3f);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOtherCode) {
    GameObject* go = Make();
    go->transform().SetLocalPosition({1.f, 5.5f, 0.f});
    // Only y belongs to this tween. The sideways push of (2, 0, 1) made during its run must
    // survive, giving x = 1 + 2 and z = 0 + 1; writing back a whole vector remembered from the
    // start would undo it.
    Tween tween = Tweens::LocalMoveY(go->transform(), -5.f, 0.5f);
    Frames(10, Frame);
    // Something else moves the object sideways while it sinks.
    go->transform().SetLocalPosition(go->transform().localPosition() + Vector3{2.f, 0.f, 1.f});
    Frames(20, Frame);
    EXPECT_FALSE(tween.isActive());
    EXPECT_EQ(go->transform().localPosition(), Vector3(3.f, -5.f, 1.f));
}

TEST_F(TweenTest, CompletionFiresOnceAndAtTheEnd) {
    GameObject* go = Make();
    int completions = 0;
    Vector3 seenAtCompletion{0.f};
    Tweens::Scale(go->transform(), 0.5f, 0.2f).SetEase(Ease::InBack).OnComplete([&] {
        ++completions;
        // Reading the scale inside the callback pins the order: the end value has to be written
        // before OnComplete runs, because code in a callback may build on the final state.
        seenAtCompletion = go->transform().localScale();
    });
    // 0.2 s is 12 frames, so 11 frames stop just short of the end and the next one must fire the
    // callback.
    Frames(11, Frame);
    EXPECT_EQ(completions, 0);
    Frames(1, Frame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seenAtCompletion, Vector3(0.5f));
    Frames(30, Frame);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAskedTo) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        GameObject* go = Make();
        int completions = 0;
        // The callback refers to a counter local to this loop round, so the tween has to be dead
        // before the round ends; Kill sees to that in both rounds.
        Tween tween = Tweens::LocalMoveX(go->transform(), 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
        Frames(30, Frame);
        const float halfWay = go->transform().localPosition().x;
        // 30 of 60 frames on a linear curve from 0 to 10 give 5. This is the value a plain kill
        // must leave in place, while a kill with completion jumps to 10 and fires the callback.
        EXPECT_NEAR(halfWay, 5.f, 1e-3f);

        tween.Kill(complete);
        EXPECT_FALSE(tween.isActive());
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(go->transform().localPosition().x, complete ? 10.f : halfWay);

        // Nothing moves or fires afterwards, and a second kill is harmless.
        Frames(60, Frame);
        tween.Kill(true);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(go->transform().localPosition().x, complete ? 10.f : halfWay);
    }
}

TEST_F(TweenTest, KillWithCompletionBeforeTheDelayEndsStillUsesTheCurrentStart) {
    GameObject* go = Make();
    go->transform().SetLocalScale(Vector3{3.f});
    // Only 5 of the 60 delay frames pass before Complete, so the tween has not begun to play.
    // Completing it must still read the current scale of 3 first, because the second yoyo round
    // returns to that start; a start that was never read would send the scale somewhere else.
    Tween tween = Tweens::Scale(go->transform(), 1.f, 0.3f).SetDelay(1.f).SetLoops(2, LoopType::Yoyo);
    Frames(5, Frame);
    tween.Complete();
    // Two yoyo rounds end where they started.
    EXPECT_EQ(go->transform().localScale(), Vector3(3.f));
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    // A transform tween dies with the transform's object; a value tween with its bound target.
    GameObject* moving = Make("moving");
    GameObject* owner = Make("owner");
    float value = 0.f;
    int completions = 0;
    Tween move = Tweens::LocalMoveX(moving->transform(), 10.f, 1.f).OnComplete([&] { ++completions; });
    // Passing the owner first ties this tween's life to it. The getter and setter touch only a
    // local float, so without the binding nothing would tell the tween to stop.
    Tween fill = Tween::To(
                     *owner, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f)
                     .OnComplete([&] { ++completions; });
    Frames(10, Frame);
    // Proves that the value tween was really running; otherwise the later check that the value
    // stays put would hold for a tween that never started.
    ASSERT_GT(value, 0.f);

    // Destruction takes effect at the end of the frame; from then on nothing is written.
    Destroy(moving);
    Destroy(owner);
    // Destroy is deferred, so the tweens may still write during this frame. The reference value is
    // therefore taken after it and not before.
    Frames(1, Frame);
    const float valueBefore = value;
    // 120 frames is twice the tweens' duration, so a survivor would have reached its end and
    // raised the completion count.
    Frames(120, Frame);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(fill.isActive());
    EXPECT_EQ(value, valueBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyItsTweens) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Tween a1 = Tweens::LocalMoveX(a->transform(), 1.f, 1.f);
    Tween a2 = Tweens::Scale(a->transform(), 2.f, 1.f);
    Tween b1 = Tweens::LocalMoveX(b->transform(), 1.f, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(*a));
    // Kill takes the transform and IsTweening the game object, yet both mean the same target. The
    // return value counts the tweens stopped: the move and the scale on a, but not the one on b.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(a1.isActive());
    EXPECT_FALSE(a2.isActive());
    EXPECT_TRUE(b1.isActive());
    EXPECT_FALSE(Tweens::IsTweening(*a));
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    // Both tweens last 30 frames. The real-time one sees 6 + 15 + 9 = 30 and ends while the game
    // is frozen; the other keeps its 6 frames and needs 24 more once time runs again.
    float gameValue = 0.f, realValue = 0.f;
    Tween game = Tween::To([&] { return gameValue; }, [&](float v) { gameValue = v; }, 1.f, 0.5f);
    Tween real = Tween::To([&] { return realValue; }, [&](float v) { realValue = v; }, 1.f, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetUpdate(true);
    Frames(6, Frame);
    const float frozenAt = gameValue;

    Time::SetTimeScale(0.f);
    Frames(15, Frame);
    EXPECT_EQ(gameValue, frozenAt);
    // Real time has advanced 6 + 15 = 21 of 30 frames, which is 0.7 on a linear curve.
    EXPECT_NEAR(realValue, 21.f / 30.f, 1e-4f);
    Frames(9, Frame);
    EXPECT_FALSE(real.isActive());
    EXPECT_EQ(realValue, 1.f);
    EXPECT_TRUE(game.isActive());

    // Game time runs again: the game-time tween ends 24 frames later, as if never paused.
    Time::SetTimeScale(1.f);
    Frames(23, Frame);
    EXPECT_TRUE(game.isActive());
    Frames(1, Frame);
    EXPECT_EQ(gameValue, 1.f);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    GameObject* go = Make();
    Tween tween = Tweens::LocalMoveX(go->transform(), 10.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(20, Frame);
    EXPECT_EQ(go->transform().localPosition().x, 0.f);
    // Elapsed does not count the delay: 20 of the 30 delay frames have passed and it still reads
    // zero.
    EXPECT_EQ(tween.Elapsed(), 0.f);
    // Moved by someone else during the delay: the tween starts from there.
    go->transform().SetLocalPosition({4.f, 0.f, 0.f});
    // Ten frames use up the delay and 15 play half of the move: 4 + (10 - 4) * 0.5 = 7. A start
    // value taken when the tween was made would give 5 instead.
    Frames(10 + 15, Frame);
    EXPECT_NEAR(go->transform().localPosition().x, 7.f, 1e-3f);
    Frames(15, Frame);
    EXPECT_FALSE(tween.isActive());
    EXPECT_EQ(go->transform().localPosition().x, 10.f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        float atOneAndAHalfRounds;
    };
    for (const Case& c : {Case{LoopType::Restart, 5.f}, Case{LoopType::Yoyo, 5.f}}) {
        float value = 0.f;
        int completions = 0;
        Tween tween = Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.f, 0.5f)
                          .SetEase(Ease::Linear)
                          .SetLoops(3, c.type)
                          .OnComplete([&] { ++completions; });
        // Into the second round: the restart climbs again from 0, the yoyo comes down from 10.
        Frames(40, Frame);
        // A round is 30 frames, so 40 frames are one round and a third of the next: the restart
        // has climbed to 10 / 3, and the yoyo has come down from 10 to 20 / 3.
        EXPECT_NEAR(value, c.type == LoopType::Restart ? 10.f / 3.f : 20.f / 3.f, 1e-3f);
        Frames(50, Frame);
        EXPECT_FALSE(tween.isActive());
        // OnComplete belongs to the whole run of three rounds, 90 frames, and does not fire at the
        // end of a single round.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, 10.f); // an odd number of yoyo rounds ends at the end value
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteOnTheirOwn) {
    float value = 0.f;
    int completions = 0;
    Tween tween = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.1f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completions; });
    // 600 frames are 10 s, or 100 rounds of 0.1 s. A loop count of -1 must still leave the tween
    // active, and the plain Kill that ends it must not count as a completion.
    Frames(600, Frame);
    EXPECT_TRUE(tween.isActive());
    EXPECT_EQ(completions, 0);
    tween.Kill();
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, SequencePopsUpAndBackTakingEachStartWhenItsTurnComes) {
    // The reward-slot pop: scale to 1.2 over 0.25 s, then back to 1 over 0.25 s.
    GameObject* go = Make();
    int done = 0;
    std::vector<int> order;
    // Both scale tweens are made while the scale is still 1. If the second fixed its start at that
    // moment it would run from 1 to 1, and the object would snap down from 1.2 instead of easing
    // back.
    Sequence pop =
        Tweens::CreateSequence()
            .Append(Tweens::Scale(go->transform(), 1.2f, 0.25f).OnComplete([&] { order.push_back(1); }))
            .AppendCallback([&] { order.push_back(2); })
            .Append(Tweens::Scale(go->transform(), 1.f, 0.25f).OnComplete([&] { order.push_back(3); }));
    pop.OnComplete([&] { ++done; });
    // The callback between the steps adds no time: 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(pop.Duration(), 0.5f);

    Frames(15, Frame);
    EXPECT_EQ(go->transform().localScale(), Vector3(1.2f));
    // The first step's own completion and the callback after it both run in frame 15, in that
    // order, without waiting for the next frame.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The second step starts from 1.2: slightly below it after one more frame, never above.
    Frames(1, Frame);
    EXPECT_LT(go->transform().localScale().x, 1.2f);
    // One of 15 frames on the default OutQuad curve covers 1 - (14 / 15)^2, about 0.13 of the way,
    // so the scale is near 1.2 - 0.2 * 0.13 = 1.174.
    EXPECT_GT(go->transform().localScale().x, 1.15f);
    Frames(14, Frame);
    EXPECT_EQ(go->transform().localScale(), Vector3(1.f));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(pop.isActive());
    Frames(30, Frame);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequenceKilledWithCompletionFinishesEveryStepInOrder) {
    GameObject* go = Make();
    std::vector<int> order;
    Sequence s =
        Tweens::CreateSequence()
            .AppendInterval(1.f)
            .Append(Tweens::LocalMoveX(go->transform(), 3.f, 1.f).OnComplete([&] { order.push_back(1); }))
            .AppendCallback([&] { order.push_back(2); });
    s.OnComplete([&] { order.push_back(3); });
    Frames(3, Frame);
    // Only 3 frames of the one-second interval have passed, so the move has not begun. Complete
    // has to skip the rest of the interval, put the move at its end, run the callback and only
    // then report the sequence itself as done.
    s.Complete();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(go->transform().localPosition().x, 3.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceSkipsAStepWhoseTargetDied) {
    GameObject* gone = Make("gone");
    GameObject* stays = Make("stays");
    int done = 0;
    Sequence s = Tweens::CreateSequence()
                     .Append(Tweens::LocalMoveX(gone->transform(), 5.f, 0.5f))
                     .Append(Tweens::LocalMoveX(stays->transform(), 5.f, 0.5f));
    s.OnComplete([&] { ++done; });
    Frames(5, Frame);
    Destroy(gone);
    // 45 frames have run in all. The dead step must give up its remaining time: if the sequence
    // waited out its full 30 frames, the second move would be only half-way here.
    Frames(40, Frame);
    EXPECT_EQ(stays->transform().localPosition().x, 5.f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RealTimeSequenceRunsWhileTheGameIsFrozen) {
    GameObject* go = Make();
    Time::SetTimeScale(0.f);
    Sequence s = Tweens::CreateSequence()
                     .Append(Tweens::Scale(go->transform(), 1.2f, 0.25f))
                     .Append(Tweens::Scale(go->transform(), 1.f, 0.25f));
    // Set on the sequence alone, this must carry over to the steps inside it, which were made
    // without it and would otherwise stand still at time scale 0.
    s.SetUpdate(true);
    Frames(30, Frame);
    // The scale ends at the value it began with, so the finished sequence is the sign that time
    // really passed for it.
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(go->transform().localScale(), Vector3(1.f));
}

TEST_F(TweenTest, ATweenMadeInACompletionStartsInTheNextFrame) {
    // A slide and its follow-up made from the first one's completion, as screens chain them.
    GameObject* go = Make();
    // Declared before the tween whose callback fills it in, so that the captured reference stays
    // valid and the handle can be checked afterwards.
    Tween second;
    Tweens::LocalMoveX(go->transform(), 1.f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::LocalMoveX(go->transform(), 0.f, 0.1f).SetEase(Ease::Linear);
    });
    Frames(6, Frame);
    ASSERT_TRUE(second.isActive());
    // The follow-up is made during frame 6 and must not advance in that same frame, so x still
    // shows the first slide's exact end.
    EXPECT_EQ(go->transform().localPosition().x, 1.f);
    Frames(3, Frame);
    // Three of six frames bring x from 1 to 0.5; a follow-up that had already moved in the frame
    // it was made would be at about 0.33.
    EXPECT_NEAR(go->transform().localPosition().x, 0.5f, 1e-3f);
    Frames(3, Frame);
    EXPECT_EQ(go->transform().localPosition().x, 0.f);
}

TEST_F(TweenTest, FadeChangesOnlyTheOpacity) {
    // The frame backdrop: opacity 0 → 0.8 over 0.2 s; its colour changes on the way are kept.
    GameObject* image = Make("image");
    Color colour{0.2f, 0.4f, 0.6f, 0.f};
    Tween fade = Tweens::Fade(
        *image, [&] { return colour; }, [&](const Color& c) { colour = c; }, 0.8f, 0.2f);
    Frames(6, Frame);
    // Changed half-way through by other code. The setter receives a whole colour, so the tween has
    // to read the current one and replace only its alpha; a colour remembered from the start would
    // bring red back to 0.2.
    colour.r = 1.f;
    Frames(6, Frame);
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(colour, Color(1.f, 0.4f, 0.6f, 0.8f));
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsToItsStart) {
    struct Case {
        Vector3 strength;
        bool fadeOut;
    };
    // The sinking platform's shake, and a lopsided one without fade-out.
    const Case cases[] = {{Vector3{0.08f}, true}, {Vector3{0.5f, 0.f, 0.1f}, false}};
    for (const Case& c : cases) {
        GameObject* platform = Make("platform");
        const Vector3 start{3.f, -1.f, 7.f};
        platform->transform().SetLocalPosition(start);
        Tween shake =
            Tweens::ShakePosition(platform->transform(), 2.f, c.strength, 15, 90.f, false, c.fadeOut);

        Vector3 largest{0.f};
        float firstHalf = 0.f, lastTenth = 0.f;
        // 2 s are 120 frames. The loop stops after 119, while the shake is still running, and the
        // last frame is checked separately for the exact return to the start.
        for (int frame = 1; frame < 120; ++frame) {
            Frames(1, Frame);
            const Vector3 offset = glm::abs(platform->transform().localPosition() - start);
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_LE(offset[axis], c.strength[axis] + 1e-5f) << "frame " << frame << " axis " << axis;
            largest = glm::max(largest, offset);
            if (frame <= 60) firstHalf = std::max(firstHalf, glm::length(offset));
            // Frames 108 to 119 are the last tenth. With fade-out, their largest offset must be
            // under half of the largest one in the first 60 frames.
            if (frame >= 108) lastTenth = std::max(lastTenth, glm::length(offset));
        }
        // It really shakes, on every axis it is allowed to.
        for (int axis = 0; axis < 3; ++axis)
            if (c.strength[axis] > 0.f) {
                // The upper bound alone would accept an object that never moves, so an axis with
                // strength must also reach 30% of it at some point, for example 0.15 of 0.5.
                EXPECT_GT(largest[axis], c.strength[axis] * 0.3f) << axis;
            }
        if (c.fadeOut) {
            EXPECT_LT(lastTenth, firstHalf * 0.5f);
        }

        Frames(1, Frame);
        EXPECT_FALSE(shake.isActive());
        EXPECT_EQ(platform->transform().localPosition(), start);
    }
}

TEST_F(TweenTest, AnHourLongShakeStaysBoundedAndCompletesBackAtItsStart) {
    GameObject* camera = Make("camera");
    camera->transform().SetLocalPosition({0.f, 5.f, -3.f});
    // An hour would be 216000 frames, so only 30 are stepped and Complete does the rest. A single
    // number as strength applies to all three axes, which is why the length may reach 0.2 *
    // sqrt(3), about 0.346.
    Tween shake = Tweens::ShakePosition(camera->transform(), 3600.f, 0.2f, 30, 45.f, false, false);
    for (int i = 0; i < 30; ++i) {
        Frames(1, Frame);
        ASSERT_LE(glm::length(camera->transform().localPosition() - Vector3(0.f, 5.f, -3.f)),
                  0.2f * 1.7321f + 1e-5f);
    }
    // Makes sure the shake has moved the camera, so that the return to the start after Complete
    // means something.
    EXPECT_NE(camera->transform().localPosition(), Vector3(0.f, 5.f, -3.f));
    shake.Complete();
    EXPECT_EQ(camera->transform().localPosition(), Vector3(0.f, 5.f, -3.f));
}

TEST_F(TweenTest, ShakesRepeatAfterAReset) {
    auto path = [this] {
        GameObject* go = Make();
        Tweens::ShakePosition(go->transform(), 0.5f, 1.f, 10);
        std::vector<Vector3> positions;
        for (int i = 0; i < 30; ++i) {
            Frames(1, Frame);
            positions.push_back(go->transform().localPosition());
        }
        return positions;
    };
    const std::vector<Vector3> first = path();
    Engine::Reset();
    // The positions are compared exactly, so whatever the shake draws its directions from must go
    // back to the same state in Engine::Reset.
    EXPECT_EQ(path(), first);
}

TEST_F(TweenTest, ResetDropsEveryTweenAndOldHandlesStayDead) {
    GameObject* go = Make();
    Tween old = Tweens::LocalMoveX(go->transform(), 1.f, 1.f);
    Engine::Reset();
    // A Tween is a handle and may outlive what it refers to: asking it after the reset is allowed
    // and must answer false.
    EXPECT_FALSE(old.isActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The recycled slot does not wake the old handle.
    GameObject* other = Make();
    Tween fresh = Tweens::LocalMoveX(other->transform(), 1.f, 1.f);
    EXPECT_TRUE(fresh.isActive());
    EXPECT_FALSE(old.isActive());
}

TEST_F(TweenTest, MisuseIsReportedAndHarmless) {
    Tween none = Tween::To(
        nullptr, [](float) {}, 1.f, 1.f);
    // A missing getter still returns a usable handle, just a dead one, so callers can chain
    // settings on it without a check.
    EXPECT_FALSE(none.isActive());
    EXPECT_TRUE(log.Contains("getter and a setter"));
    // Calls on a dead handle do nothing.
    none.SetEase(Ease::OutBack).SetDelay(1.f).OnComplete([] { FAIL(); }).Kill(true);

    // A zero or negative duration completes in the first tween phase, at the end value.
    GameObject* go = Make();
    int completions = 0;
    Tweens::LocalMoveX(go->transform(), 2.f, -1.f).OnComplete([&] { ++completions; });
    Frames(1, Frame);
    EXPECT_EQ(go->transform().localPosition().x, 2.f);
    EXPECT_EQ(completions, 1);

    // A step joins one sequence only.
    Tween step = Tweens::LocalMoveX(go->transform(), 0.f, 1.f);
    Sequence a = Tweens::CreateSequence().Append(step);
    // The second Append is refused and logged. The step stays in the first sequence, which keeps
    // its length of 1 s, and this one remains empty with length 0.
    Sequence b = Tweens::CreateSequence().Append(step);
    EXPECT_TRUE(log.Contains("one sequence only"));
    EXPECT_FLOAT_EQ(a.Duration(), 1.f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.f);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the values being consecutive and on InOutBounce
    // being the last. An ease added after it is not covered until this bound is moved.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseProgress(ease, 0.f), 0.f) << i;
        // Compared exactly, because tweens are expected to land on their end value without any
        // rounding error.
        EXPECT_EQ(EaseProgress(ease, 1.f), 1.f) << i;
        // Continuous at the ends (the circular curves are vertical at one end, hence the margin).
        EXPECT_NEAR(EaseProgress(ease, 0.001f), 0.f, 0.05f) << i;
        // A quarter-circle curve that is vertical at its end shows why 0.05 is needed: 1 - sqrt(1
        // - 0.999^2) is about 0.955, which is 0.045 short of 1.
        EXPECT_NEAR(EaseProgress(ease, 0.999f), 1.f, 0.05f) << i;
    }
}
