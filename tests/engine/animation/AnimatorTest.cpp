/*
 * Drives the animator through its public parameters and frames of 1/60 s, then reads back the
 * state name and the local transforms of a small skin. The fixture builds that skin from named
 * child objects and keeps the authored pose of its parts, so motion is measured as a difference
 * from rest. Parameter writes can be read at once, but states and poses move on only when Frames
 * runs, so a test sets parameters, advances, then compares. The frame that enters a state is time
 * zero for it, which explains many of the frame counts. Some checks call the pose functions
 * directly, without frames.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralPoses.h"
#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float Frame = 1.f / 60.f;

/// The angle in degrees between a part's local rotation and its rest rotation.
float TurnFromRest(const Transform& part, const Quaternion& rest) {
    // Multiplying by the inverse rest rotation leaves only the turn added on top of rest, so the
    // body's authored 10 degrees do not count.
    const Quaternion d = part.localRotation() * glm::inverse(rest);
    // q and -q are the same rotation, so the absolute w picks the shorter turn and the result lies
    // between 0 and 180 degrees. Rounding can push w just above 1, where acos would return NaN,
    // hence the min.
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(d.w))));
}

// MakeSkin must run before the part pointers or RestOf are used. A second call points them at the
// new skin, while the poses of the earlier one stay in the map.
class AnimatorTest : public testsupport::EngineTest {
protected:
    struct Rest {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    /// A skin with an authored layout: the body turned and scaled, the head on the body.
    Animator* MakeSkin(const std::string& name = "skin") {
        skin = GameObject::Create(name);
        body = Part("Body", &skin->transform(), {0.f, 0.5f, 0.f});
        body->transform().SetLocalEulerAngles({0.f, 10.f, 0.f});
        body->transform().SetLocalScale({1.2f, 0.9f, 1.2f});
        // Part already stored a pose for the body, but before the turn and scale were set. This
        // second call overwrites it, or the tests would compare with an unturned, unscaled body.
        Remember(body);
        head = Part("Head", &body->transform(), {0.f, 0.4f, 0.f});
        armL = Part("ArmL", &skin->transform(), {-0.3f, 0.6f, 0.f});
        armR = Part("ArmR", &skin->transform(), {0.3f, 0.6f, 0.f});
        legL = Part("LegL", &skin->transform(), {-0.15f, 0.2f, 0.f});
        legR = Part("LegR", &skin->transform(), {0.15f, 0.2f, 0.f});
        return skin->AddComponent<Animator>();
    }

    GameObject* Part(const std::string& name, Transform* parent, const Vector3& at) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetLocalPosition(at);
        Remember(go);
        return go;
    }

    /// Keeps the part's authored local pose to compare the animated one with.
    void Remember(GameObject* part) {
        const Transform& t = part->transform();
        rest[part] = {t.localPosition(), t.localRotation(), t.localScale()};
    }
    // Throws for a part that was not remembered, where the index operator would quietly insert an
    // empty pose.
    const Rest& RestOf(GameObject* part) { return rest.at(part); }

    GameObject* skin = nullptr;
    GameObject *body = nullptr, *head = nullptr, *armL = nullptr, *armR = nullptr, *legL = nullptr,
               *legR = nullptr;
    std::map<const GameObject*, Rest> rest;
};

} // namespace

// No frame runs in this test, so the values come from the writes themselves and not from an
// update.
TEST_F(AnimatorTest, ParameterWritesAreVisibleAtOnce) {
    Animator* a = MakeSkin();
    EXPECT_EQ(a->GetInteger("animation"), 0);
    a->SetInteger("animation", 1);
    EXPECT_EQ(a->GetInteger("animation"), 1);
    a->SetInt("animation", 0);
    EXPECT_EQ(a->GetInt("animation"), 0);
    a->SetFloat("Idle", 0.75f);
    a->SetFloat("Win", 0.25f);
    EXPECT_EQ(a->GetFloat("Idle"), 0.75f);
    EXPECT_EQ(a->GetFloat("Win"), 0.25f);
    for (const char* trigger : {"Jump", "Hit", "WinTrigger"}) {
        SCOPED_TRACE(trigger);
        EXPECT_FALSE(a->IsTriggerSet(trigger));
        a->SetTrigger(trigger);
        EXPECT_TRUE(a->IsTriggerSet(trigger));
        // A set trigger also reads as true through GetBool, without a type warning, as the empty
        // log at the end confirms.
        EXPECT_TRUE(a->GetBool(trigger));
        a->ResetTrigger(trigger);
        EXPECT_FALSE(a->IsTriggerSet(trigger));
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredWithOneWarningEach) {
    Animator* a = MakeSkin("bot");
    a->SetFloat("Speed", 2.f);
    a->SetFloat("Speed", 3.f);
    EXPECT_EQ(a->GetFloat("Speed"), 0.f);
    // Two writes and one read of the missing parameter lead to a single warning, so a script doing
    // this in each frame does not flood the log.
    EXPECT_EQ(log.Count("parameter \"Speed\" does not exist"), 1);
    EXPECT_TRUE(log.Contains("Animator on \"bot\""));

    // The name exists, but as an int. The write is dropped and not converted, so the value stays
    // 0.
    a->SetFloat("animation", 1.f);
    EXPECT_EQ(a->GetInteger("animation"), 0);
    EXPECT_EQ(log.Count("parameter \"animation\" is an int, not a float"), 1);
    EXPECT_FALSE(a->HasParameter("Speed"));
    EXPECT_TRUE(a->HasParameter("animation"));
}

TEST_F(AnimatorTest, StatesFollowTheCharacterParameters) {
    Animator* a = MakeSkin();
    EXPECT_EQ(a->currentState(), "Idle");

    // Walking and standing follow "animation".
    a->SetInteger("animation", 1);
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Walk");
    a->SetInteger("animation", 0);
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Idle");

    // A jump consumes its trigger and, once its pose is over, goes back to walking if still walking.
    a->SetTrigger("Jump");
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->IsTriggerSet("Jump"));
    // Set in mid-jump: the parameter does not cut the jump short, but it decides where the jump
    // leads when it is over.
    a->SetInteger("animation", 1);
    // The jump was entered at time 0. After 47 more frames it is 47/60 = 0.783 s old, still short
    // of its 0.8 s; the 48th ends it.
    Frames(47, Frame);
    EXPECT_EQ(a->currentState(), "Jump");
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Walk");

    // A hit interrupts walking and returns to it.
    a->SetTrigger("Hit");
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Hit");
    EXPECT_FALSE(a->IsTriggerSet("Hit"));
    Frames(30, Frame);
    EXPECT_EQ(a->currentState(), "Walk");

    // The win starts the dance from anywhere, and the dance is final.
    a->SetTrigger("WinTrigger");
    a->SetFloat("Win", 0.4f);
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Dance");
    a->SetTrigger("Jump");
    a->SetTrigger("Hit");
    a->SetInteger("animation", 0);
    // Two seconds pass with a jump, a hit and a stop all requested, so a way out of the dance
    // would have been taken by now.
    Frames(120, Frame);
    EXPECT_EQ(a->currentState(), "Dance");
    // Triggers that no transition used stay set.
    EXPECT_TRUE(a->IsTriggerSet("Jump"));
    EXPECT_TRUE(a->IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesIt) {
    Animator* a = MakeSkin();
    a->SetTrigger("Hit");
    Frames(1, Frame);
    ASSERT_EQ(a->currentState(), "Hit");
    // No jump out of a hit reaction: the trigger waits for the way back to idle.
    a->SetTrigger("Jump");
    Frames(10, Frame);
    EXPECT_EQ(a->currentState(), "Hit");
    EXPECT_TRUE(a->IsTriggerSet("Jump"));
    // The hit ends 10 + 17 = 27 frames after it began, at 0.45 s. The exact frame matters: one
    // frame later the waiting jump trigger has already moved the state on from Idle.
    Frames(17, Frame);
    EXPECT_EQ(a->currentState(), "Idle");
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, WalkingSwingsLimbsAroundTheirRestPose) {
    Animator* a = MakeSkin();
    // One frame enters the walk and 6 more make 0.1 s. With the 54 frames of the loop that gives
    // 60 steps after entry, exactly the second that the last check relies on.
    a->SetInteger("animation", 1);
    // Past the cross-fade from idle (0.1 s after the first frame).
    Frames(7, Frame);
    float legSwing = 0.f, armSwing = 0.f, bob = 0.f;
    for (int i = 0; i < 54; ++i) {
        Frames(1, Frame);
        // Legs and arms only turn: they stay where the skin put them.
        for (GameObject* limb : {armL, armR, legL, legR})
            ASSERT_EQ(limb->transform().localPosition(), RestOf(limb).position) << limb->name();
        // Left leg and right leg swing opposite ways, and each arm opposite to its leg.
        const float l =
            EulerAngles(legL->transform().localRotation() * glm::inverse(RestOf(legL).rotation)).x;
        const float r =
            EulerAngles(legR->transform().localRotation() * glm::inverse(RestOf(legR).rotation)).x;
        const float al =
            EulerAngles(armL->transform().localRotation() * glm::inverse(RestOf(armL).rotation)).x;
        // An angle may come back in the 0 to 360 range, so a backward swing of 30 degrees reads as
        // 330. This maps it to -30, which makes opposite swings comparable.
        auto signedAngle = [](float d) { return d > 180.f ? d - 360.f : d; };
        EXPECT_NEAR(signedAngle(l), -signedAngle(r), 1e-2f);
        // Close to rest both angles are near 0 and rounding could give either sign, so opposite
        // signs are required only beyond 1 degree.
        if (std::abs(signedAngle(l)) > 1.f) {
            EXPECT_LT(signedAngle(l) * signedAngle(al), 0.f);
        }
        // The checks inside the loop would also pass for limbs that stand still; the largest
        // values collected here prove that there is motion.
        legSwing = std::max(legSwing, std::abs(signedAngle(l)));
        armSwing = std::max(armSwing, TurnFromRest(armR->transform(), RestOf(armR).rotation));
        // The body bobs up from its rest height and keeps its authored turn and scale.
        const Vector3 bodyOffset = body->transform().localPosition() - RestOf(body).position;
        EXPECT_GE(bodyOffset.y, -1e-6f);
        EXPECT_LE(bodyOffset.y, 0.05f);
        EXPECT_NEAR(bodyOffset.x, 0.f, 1e-6f);
        EXPECT_LT(TurnFromRest(body->transform(), RestOf(body).rotation), 6.f);
        EXPECT_EQ(body->transform().localScale(), RestOf(body).scale);
        bob = std::max(bob, bodyOffset.y);
    }
    EXPECT_GT(legSwing, 25.f);
    EXPECT_GT(armSwing, 20.f);
    EXPECT_GT(bob, 0.03f);
    // After two whole strides (1 s of walking) the limbs are back at rest.
    EXPECT_LT(TurnFromRest(legL->transform(), RestOf(legL).rotation), 0.5f);
}

TEST_F(AnimatorTest, JumpSquashesOnTakeOffAndLandingAndEndsAtRest) {
    Animator* a = MakeSkin();
    a->SetTrigger("Jump");
    std::vector<float> height; // body's y scale relative to rest, per frame
    for (int i = 0; i < 48; ++i) {
        Frames(1, Frame);
        // Dividing by the authored 0.9 makes 1 mean rest: a ratio of 0.85 is a local y scale of
        // 0.765.
        height.push_back(body->transform().localScale().y / RestOf(body).scale.y);
    }
    // The range is half open, and index i is about i/60 s into the jump. So lowest(0, 7) covers 0
    // to 0.1 s and lowest(38, 48) covers 0.63 to 0.78 s.
    auto lowest = [&](int from, int to) {
        return *std::min_element(height.begin() + from, height.begin() + to);
    };
    auto highest = [&](int from, int to) {
        return *std::max_element(height.begin() + from, height.begin() + to);
    };
    EXPECT_LT(lowest(0, 7), 0.85f);    // take-off squash (first 0.12 s)
    EXPECT_GT(highest(10, 38), 1.08f); // stretched in the air
    EXPECT_LT(lowest(38, 48), 0.8f);   // landing squash
    // The first of these frames ends the jump and the others give the pose time to settle back
    // into idle.
    Frames(30, Frame);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(body->transform().localScale().x, RestOf(body).scale.x, 0.02f);
}

TEST_F(AnimatorTest, HitLeansTheBodyBackAndRecovers) {
    Animator* a = MakeSkin();
    a->SetTrigger("Hit");
    float lean = 0.f;
    for (int i = 0; i < 27; ++i) {
        Frames(1, Frame);
        lean = std::max(lean, TurnFromRest(body->transform(), RestOf(body).rotation));
        // TurnFromRest has no sign, so a lean either way would satisfy it; the z position is what
        // ties the motion to a direction.
        EXPECT_LE(body->transform().localPosition().z, RestOf(body).position.z + 1e-6f);
    }
    EXPECT_GT(lean, 15.f);
    Frames(30, Frame);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_LT(TurnFromRest(body->transform(), RestOf(body).rotation), 1.f);
}

TEST_F(AnimatorTest, SelectorsPickTheIdleAndDanceVariants) {
    // Idle: 0 breathes with a still head, 1 looks around.
    for (float idle : {0.f, 1.f}) {
        // Each pass builds a new skin and the head pointer follows it, so the second pass does not
        // measure the first skin.
        Animator* a = MakeSkin();
        a->SetFloat("Idle", idle);
        float headTurn = 0.f;
        for (int i = 0; i < 60; ++i) {
            Frames(1, Frame);
            headTurn = std::max(headTurn, TurnFromRest(head->transform(), RestOf(head).rotation));
        }
        if (idle == 0.f)
            EXPECT_LT(headTurn, 0.01f);
        else
            EXPECT_GT(headTurn, 20.f);
    }
    // Dance: "Win" in [0, 1] chooses one of three.
    const std::pair<float, int> picks[] = {{0.f, 0}, {0.3f, 0}, {0.34f, 1}, {0.6f, 1}, {0.7f, 2}, {1.f, 2}};
    // The samples sit on both sides of each boundary: 0.3 and 0.34, 0.6 and 0.7. The end value 1
    // must still give 2; multiplying by 3 and truncating alone would give a fourth variant.
    for (const auto& [win, variant] : picks)
        EXPECT_EQ(DanceVariant(win), variant) << win;
    // The second argument is the phase, here a quarter of the loop, and the third picks the
    // variant: 0.1 gives dance 0 and 0.9 gives dance 2.
    const SkinPose cheer = ProceduralPose(AnimatorPose::Dance, 0.25f, 0.1f);
    const SkinPose spin = ProceduralPose(AnimatorPose::Dance, 0.25f, 0.9f);
    EXPECT_LT(cheer[SkinPart::ArmL].euler.z, -120.f); // arms up
    EXPECT_NEAR(spin[SkinPart::Body].euler.y, 90.f, 1e-3f);
}

TEST_F(AnimatorTest, EveryMotionLoopsSeamlesslyOrBeginsAndEndsAtRest) {
    auto same = [](const SkinPose& a, const SkinPose& b) {
        for (std::size_t i = 0; i < SkinPartCount; ++i) {
            // The remainder measures the distance to the nearest whole turn: 359.964 and 0 degrees
            // differ by 0.036 and count as the same, so a full spin can close its loop.
            auto angle = [](float d) { return std::remainder(d, 360.f); };
            for (int k = 0; k < 3; ++k) {
                if (std::abs(a.parts[i].position[k] - b.parts[i].position[k]) > 1e-3f) return false;
                if (std::abs(angle(a.parts[i].euler[k] - b.parts[i].euler[k])) > 0.5f) return false;
                if (std::abs(a.parts[i].scale[k] - b.parts[i].scale[k]) > 1e-3f) return false;
            }
        }
        return true;
    };
    const SkinPose rest;
    // These selectors fall into the three dance ranges, so each variant has its seam checked.
    // Loops are sampled at 0.9999 because a phase of 1 that wrapped to 0 would compare a pose with
    // itself.
    for (float selector : {0.f, 0.5f, 1.f}) {
        for (AnimatorPose loop : {AnimatorPose::Idle, AnimatorPose::Walk, AnimatorPose::Dance})
            EXPECT_TRUE(same(ProceduralPose(loop, 0.f, selector), ProceduralPose(loop, 0.9999f, selector)))
                << static_cast<int>(loop) << " " << selector;
        for (AnimatorPose once : {AnimatorPose::Jump, AnimatorPose::Hit}) {
            EXPECT_TRUE(same(ProceduralPose(once, 0.f, selector), rest)) << static_cast<int>(once);
            EXPECT_TRUE(same(ProceduralPose(once, 1.f, selector), rest)) << static_cast<int>(once);
        }
    }
}

TEST_F(AnimatorTest, SpeedTimeScaleAndEnabledControlPlayback) {
    struct Case {
        const char* what;
        float speed;
        float timeScale;
        bool unscaled;
        bool enabled;
        int framesToLeaveJump; // -1: never within the run
    };
    // The 0.8 s jump needs 48 steps after its entry frame, so it is left on frame 49. At double
    // speed 24 steps are enough, which gives 25.
    const Case cases[] = {
        {"normal", 1.f, 1.f, false, true, 49},     {"double speed", 2.f, 1.f, false, true, 25},
        {"speed zero", 0.f, 1.f, false, true, -1}, {"time scale zero", 1.f, 0.f, false, true, -1},
        {"real time", 1.f, 0.f, true, true, 49},   {"disabled", 1.f, 1.f, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test, so each starts from a reset engine and a fresh skin and
        // inherits nothing from the one before.
        Engine::Reset();
        Animator* a = MakeSkin();
        a->speed = c.speed;
        a->unscaledTime = c.unscaled;
        // A speed of 0 stops the time within a state, not the transitions: the trigger still
        // starts the jump, or the loop below would report frame 2.
        a->SetTrigger("Jump");
        Frames(1, Frame); // the jump starts on normal time
        Time::SetTimeScale(c.timeScale);
        a->SetEnabled(c.enabled);
        const Vector3 frozenScale = body->transform().localScale();
        int left = -1;
        // Counting starts at 2 because frame 1 entered the jump. The run goes well past 49, so a
        // late jump is not taken for a stopped one.
        for (int i = 2; i <= 100 && left < 0; ++i) {
            Frames(1, Frame);
            if (a->currentState() != "Jump") left = i;
        }
        // The jump lasts 0.8 s of animation time from the frame it started in.
        EXPECT_EQ(left, c.framesToLeaveJump);
        if (c.framesToLeaveJump < 0) {
            EXPECT_EQ(body->transform().localScale(), frozenScale);
        }
    }
}

TEST_F(AnimatorTest, ControllerAndPartNamesAreData) {
    // A different skin: a bool-driven run, its own part names, and one broken transition.
    Animator* a = MakeSkin("robot");
    legL->SetName("Thigh.L");
    // The animator finds parts by name, so this field has to follow the renamed object.
    a->legLeftName = "Thigh.L";
    Remember(legL);
    AnimatorControllerDesc c;
    c.parameters = {{"running", AnimatorParameterType::Bool, 0.f}};
    c.states = {{"Stand", AnimatorPose::None, 1.f, true, ""}, {"Run", AnimatorPose::Walk, 0.4f, true, ""}};
    AnimatorTransition run{"Stand", "Run", {{"running", AnimatorConditionMode::If, 0.f}}};
    AnimatorTransition stop{"Run", "Stand", {{"running", AnimatorConditionMode::IfNot, 0.f}}};
    AnimatorTransition broken{"Run", "Fly", {{"running", AnimatorConditionMode::If, 0.f}}};
    // The broken transition comes first, and its condition holds all through Run. It has to be
    // dropped without taking the two valid ones with it.
    c.transitions = {broken, run, stop};
    a->SetController(c);
    Frames(1, Frame);

    EXPECT_EQ(a->currentState(), "Stand");
    EXPECT_EQ(log.Count("transition \"Run\" -> \"Fly\" ignored: unknown state \"Fly\""), 1);
    // The new controller replaces the default parameters and does not add to them.
    EXPECT_FALSE(a->HasParameter("animation"));
    a->SetBool("running", true);
    Frames(6, Frame);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_GT(TurnFromRest(legL->transform(), RestOf(legL).rotation), 10.f);
    a->SetBool("running", false);
    Frames(1, Frame);
    EXPECT_EQ(a->currentState(), "Stand");
}

TEST_F(AnimatorTest, ASkinWithoutPartsOrStatesIsHarmless) {
    GameObject* bare = GameObject::Create("bare");
    Animator* a = bare->AddComponent<Animator>();
    a->SetTrigger("Jump");
    // 60 frames outlast the jump, so the states run through to Idle even with no part to pose.
    Frames(60, Frame);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(a->part(SkinPart::Body), nullptr);

    a->SetController({});
    Frames(2, Frame);
    EXPECT_EQ(a->currentState(), "");
    EXPECT_TRUE(log.Contains("the controller has no states"));
}

TEST_F(AnimatorTest, ReplacedSkinIsPosedAfterRebind) {
    Animator* a = MakeSkin();
    Frames(1, Frame);
    ASSERT_NE(a->part(SkinPart::LegL), nullptr);
    // The old legs go; new ones with another layout come in.
    DestroyImmediate(legL);
    GameObject* newLeg = Part("LegL", &skin->transform(), {-0.4f, 0.1f, 0.f});
    a->Rebind();
    a->SetInteger("animation", 1);
    Frames(8, Frame);
    EXPECT_EQ(a->part(SkinPart::LegL), &newLeg->transform());
    // Rebind has to take the new leg's layout as rest; with the old one the leg would return to
    // (-0.15, 0.2, 0).
    EXPECT_EQ(newLeg->transform().localPosition(), Vector3(-0.4f, 0.1f, 0.f));
    EXPECT_GT(TurnFromRest(newLeg->transform(), QuaternionIdentity), 10.f);
}

TEST_F(AnimatorTest, CloneKeepsTheDesignerFields) {
    Animator* a = MakeSkin();
    a->speed = 2.f;
    a->headName = "Helmet";
    // The fields are changed before the copy is made, so the values found in it must come from
    // this animator.
    a->states[1].length = 0.25f;
    Animator* copy = Instantiate(*a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->speed, 2.f);
    EXPECT_EQ(copy->headName, "Helmet");
    EXPECT_EQ(copy->states[1].length, 0.25f);
    EXPECT_EQ(copy->transitions.size(), a->transitions.size());
}
