/*
 * Exercises a Rigidbody through its public fields and calls: forces and torques, kinematic
 * switches, frozen axes, moved transforms, and bodies that are added, removed, copied or made of
 * several colliders. Tests build a small scene with the fixture's helpers, advance it with Steps
 * and compare velocities and positions with values worked out by hand. Those values rest on a step
 * of 0.02 s and a gravity of 9.81 m/s². Some checks stand before a step on purpose, because they
 * tell effects that apply at once from effects that wait for the simulation.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Destroy.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace engine;
using physicstest::ContactRecorder;

namespace {

class RigidbodyTest : public physicstest::PhysicsTest {
protected:
    /// A 2 kg ball floating in empty space.
    Rigidbody* FloatingBall() {
        Rigidbody* ball = Ball("Ball", {0.f, 10.f, 0.f}, 2.f);
        // With gravity off, a velocity read later comes from the test's own pushes alone.
        ball->useGravity = false;
        return ball;
    }
};

// Force and Acceleration show up only after a step, while Impulse and VelocityChange change the
// velocity inside the call. Force and Impulse are divided by the 2 kg mass, the other two are not:
// the same 10 along x ends as 0.1, 0.2, 5 and 10 m/s.
TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float atOnce;        // velocity right after the call
        float afterOneStep;  // and after the next step
        float afterTwoSteps; // a force acts for one step only
    };
    // 10 N·(whatever the mode) along x on 2 kg, one step of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 0.f, 10.f * 0.02f / 2.f, 10.f * 0.02f / 2.f},
        {ForceMode::Acceleration, 0.f, 10.f * 0.02f, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f, 10.f / 2.f, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f, 10.f, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Gives each mode a fresh scene, so no speed is left from the case before. The framework
        // runs its own SetUp and TearDown around the whole test, so both must stand being called
        // twice in a row.
        SetUp();
        Rigidbody* ball = FloatingBall();
        Steps(1);
        ball->AddForce({10.f, 0.f, 0.f}, c.mode);
        EXPECT_NEAR(ball->velocity().x, c.atOnce, 1e-5f);
        Steps(1);
        EXPECT_NEAR(ball->velocity().x, c.afterOneStep, 1e-5f);
        Steps(1);
        // The same speed as one step earlier: the force was used up by that step, and nothing
        // slows the ball.
        EXPECT_NEAR(ball->velocity().x, c.afterTwoSteps, 1e-5f);
        TearDown();
    }
}

// The ball starts exactly on the ground, whose top is at y = 0, so 200 steps (4 s) are spent lying
// still until it sleeps. The impulse has to wake it within the call, before a step runs.
TEST_F(RigidbodyTest, ImpulseWakesASleepingBody) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    Rigidbody* ball = Ball("Ball", {0.f, 0.5f, 0.f});
    Steps(200);
    ASSERT_TRUE(ball->isSleeping());

    ball->AddForce({0.f, 4.f, 0.f}, ForceMode::Impulse);
    EXPECT_FALSE(ball->isSleeping());
    EXPECT_NEAR(ball->velocity().y, 4.f, 1e-5f);
    Steps(10);
    // Starting at 4 m/s, ten steps of gravity leave a rise of about 0.58 m, from 0.5 to 1.08. A
    // body that was awake in name only would still be at 0.5.
    EXPECT_GT(ball->transform().position().y, 1.f);
}

TEST_F(RigidbodyTest, TorqueModesTurnTheBody) {
    Rigidbody* ball = FloatingBall();
    Steps(1);
    ball->AddTorque({0.f, 3.f, 0.f}, ForceMode::VelocityChange);
    EXPECT_NEAR(ball->angularVelocity().y, 3.f, 1e-4f);
    // Adds 0.2 / 0.2 = 1 rad/s to the 3 already there. No step runs between the calls, so both
    // modes must act at once and add up.
    ball->AddTorque({0.f, 0.2f, 0.f}, ForceMode::Impulse);
    // A solid ball of 2 kg and radius 0.5 has an inertia of 0.2 kg·m².
    EXPECT_NEAR(ball->angularVelocity().y, 4.f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndGravity) {
    Rigidbody* ball = Ball("Ball", {0.f, 5.f, 0.f});
    ball->isKinematic = true;
    Steps(1);
    ball->AddForce({100.f, 0.f, 0.f}, ForceMode::Impulse);
    ball->AddTorque({0.f, 100.f, 0.f}, ForceMode::Impulse);
    Steps(20);
    // Compared exactly: a body that is not simulated must not drift even by a rounding error.
    EXPECT_EQ(ball->transform().position(), Vector3(0.f, 5.f, 0.f));
}

TEST_F(RigidbodyTest, SwitchingToDynamicFallsFromRestAndBackStops) {
    Rigidbody* ball = Ball("Ball", {0.f, 5.f, 0.f});
    ball->SetIsKinematic(true);
    // Moved kinematically it has a speed, which must not carry over into the release.
    for (int i = 0; i < 5; ++i) {
        // 0.2 m in a step of 0.02 s amounts to 10 m/s. Were that speed kept at the release, ten
        // more steps would carry the ball another 2 m along x.
        ball->MovePosition(ball->position() + Vector3(0.2f, 0.f, 0.f));
        Steps(1);
    }
    EXPECT_NEAR(ball->transform().position().x, 1.f, 1e-5f);

    ball->SetIsKinematic(false);
    EXPECT_EQ(ball->velocity(), Vec3::zero);
    Steps(10);
    EXPECT_NEAR(ball->transform().position().x, 1.f, 1e-4f);
    // Ten steps from rest fall about 0.22 m, to 4.78.
    EXPECT_LT(ball->transform().position().y, 4.9f);

    ball->isKinematic = true; // a direct write is picked up too
    Steps(1);
    // Read one step after the write, when the body has become kinematic; from here on the position
    // must not change at all.
    const Vector3 held = ball->transform().position();
    Steps(10);
    EXPECT_EQ(ball->transform().position(), held);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsTheCapsuleUpright) {
    Rigidbody* hero = Character("Hero", {0.f, 0.f, 0.f});
    hero->useGravity = false;
    Steps(1);
    hero->AddTorque({5.f, 5.f, 5.f}, ForceMode::Impulse);
    // The push acts 2 m above the character's origin, well over the capsule's centre at 1 m, so it
    // would tip a body that was free to turn.
    hero->AddForceAtPosition({0.f, 0.f, 3.f}, hero->transform().position() + Vector3(0.f, 2.f, 0.f),
                             ForceMode::Impulse);
    Steps(20);
    EXPECT_NEAR(Angle(hero->transform().up(), Vec3::up), 0.f, 1e-3f);
    EXPECT_EQ(hero->angularVelocity(), Vec3::zero);
    EXPECT_NEAR(hero->velocity().z, 3.f, 1e-4f); // the push itself still moves it
}

// Gravity stays on, so the frozen axis has to withstand both the fall and the upward part of the
// push. The free axis moves as usual: 1 m/s over 25 steps is 0.5 m.
TEST_F(RigidbodyTest, FrozenPositionAxisStaysPut) {
    Rigidbody* ball = Ball("Ball", {0.f, 5.f, 0.f});
    ball->constraints = RigidbodyConstraints::FreezePositionY;
    Steps(1);
    ball->AddForce({1.f, 1.f, 0.f}, ForceMode::VelocityChange);
    Steps(25);
    EXPECT_NEAR(ball->transform().position().y, 5.f, 1e-5f);
    EXPECT_NEAR(ball->transform().position().x, 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, TransformMovedByGameCodeTeleportsTheBody) {
    Rigidbody* ball = Ball("Ball", {0.f, 5.f, 0.f});
    Steps(10);
    const float speed = ball->velocity().y;
    ball->transform().SetPosition({3.f, 20.f, 0.f});
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 3.f, 1e-5f);
    // The teleport keeps the fall speed. Gravity is added to the speed before the body moves:
    // after ten steps it falls at 1.962 m/s, so this step takes it 2.158 * 0.02 = 0.043 m below
    // 20.
    EXPECT_NEAR(ball->transform().position().y, 20.f + (speed - 9.81f * 0.02f) * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, DirectFieldWritesApplyBeforeTheNextUse) {
    Rigidbody* ball = FloatingBall();
    Steps(1);
    ball->mass = 4.f;
    ball->AddForce({8.f, 0.f, 0.f}, ForceMode::Impulse);
    // 8 / 4 = 2 m/s. With the old mass of 2 kg it would be 4, so the field must be taken in by the
    // call itself and not at the next step.
    EXPECT_NEAR(ball->velocity().x, 2.f, 1e-5f);
    ball->drag = 5.f;
    Steps(1);
    // Drag divides the speed by 1 + drag * step: 2 / 1.1 = 1.818. The tolerance is tight enough to
    // reject 2 * (1 - 0.1) = 1.8.
    EXPECT_NEAR(ball->velocity().x, 2.f / (1.f + 5.f * 0.02f), 1e-4f);
}

// A collider without a Rigidbody is static and stays in the air. Adding the body must hand the
// existing collider over to it, and removing the body must hand it back.
TEST_F(RigidbodyTest, AddedAtRunTimeTakesOverTheStaticCollider) {
    auto* box = Box("Crate", {0.f, 5.f, 0.f}, {1.f, 1.f, 1.f});
    Steps(10);
    EXPECT_EQ(box->transform().position().y, 5.f);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    auto* body = box->gameObject().AddComponent<Rigidbody>();
    Steps(10);
    EXPECT_EQ(box->attachedRigidbody(), body);
    EXPECT_LT(box->transform().position().y, 4.8f);

    // Removing the Rigidbody leaves a static collider that others land on.
    Destroy(body);
    Steps(1);
    // Read after the removal and one more step, because the crate was falling until then. It is
    // the height the crate must hold exactly while the ball lands on it.
    const float y = box->transform().position().y;
    Rigidbody* ball = Ball("Ball", {0.f, y + 1.5f, 0.f});
    Steps(60);
    EXPECT_EQ(box->transform().position().y, y);
    // Half the crate plus the ball's radius, 0.5 + 0.5, above the crate's centre.
    EXPECT_NEAR(ball->transform().position().y, y + 1.f, 0.05f);
}

TEST_F(RigidbodyTest, RemovedBodyLeavesNoStaleContact) {
    auto* ground = Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    auto* groundLog = Add<ContactRecorder>(ground);
    Rigidbody* ball = Ball("Ball", {0.f, 0.5f, 0.f});
    Steps(10);
    ASSERT_EQ(groundLog->Count("CollisionEnter Ball"), 1);

    Destroy(&ball->gameObject());
    Steps(10);
    // A new ball at the same spot is a new contact.
    Ball("Ball", {0.f, 0.5f, 0.f});
    Steps(10);
    // The whole list is compared, so a repeated enter from the destroyed ball, or any other
    // recorded event, fails the test as well.
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"CollisionEnter Ball", "CollisionEnter Ball"}));
}

TEST_F(RigidbodyTest, CompoundGroupFallsAsOneBody) {
    Box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, "Ground");
    GameObject* group = GameObject::Create("Group");
    group->transform().SetPosition({0.f, 3.f, 0.f});
    const Vector3 offsets[] = {{-0.6f, 0.f, 0.f}, {0.6f, 0.f, 0.f}, {0.f, 0.8f, 0.f}};
    std::vector<Transform*> parts;
    for (const Vector3& offset : offsets) {
        GameObject* part = GameObject::Create("Part", &group->transform());
        part->transform().SetLocalPosition(offset);
        part->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        parts.push_back(&part->transform());
    }
    // Added last, so the body has to collect colliders that already exist on its children.
    auto* body = group->AddComponent<Rigidbody>();
    Steps(1);
    body->AddForce({1.f, 0.f, 0.f}, ForceMode::VelocityChange);

    Steps(150);

    // The parts kept their places in the group and the lowest ones rest on the ground.
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_LT(Distance(parts[i]->localPosition(), offsets[i]), 1e-5f);
    // The lower parts sit at the group's own height and are 0.5 m high, so their centres rest at
    // 0.25.
    EXPECT_NEAR(parts[0]->position().y, 0.25f, 0.05f);
    EXPECT_NEAR(parts[1]->position().y, 0.25f, 0.05f);
    // The fall of 2.75 m takes about 0.75 s, in which 1 m/s carries the group some 0.75 m before
    // friction can slow it.
    EXPECT_GT(group->transform().position().x, 0.5f);
    EXPECT_EQ(parts[2]->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), body);
}

TEST_F(RigidbodyTest, PiecesJoinTheGroupWhenTheirOwnBodiesGo) {
    // Pieces come with bodies of their own, which they drop once parented under the new group.
    GameObject* group = GameObject::Create("Group");
    group->transform().SetPosition({0.f, 10.f, 0.f});
    std::vector<Rigidbody*> pieceBodies;
    for (int i = 0; i < 3; ++i) {
        GameObject* piece = GameObject::Create("Piece", &group->transform());
        piece->transform().SetLocalPosition(Vec3::zero);
        // The pieces share one origin and only their sphere centres differ: -0.3, 0 and 0.3 along
        // x.
        piece->AddComponent<SphereCollider>()->center = {0.3f * static_cast<float>(i - 1), 0.f, 0.f};
        pieceBodies.push_back(piece->AddComponent<Rigidbody>());
    }
    for (Rigidbody* own : pieceBodies)
        Destroy(own);
    // The group's body is created and pushed while the pieces' bodies still await destruction, so
    // the impulses must survive the later change of its colliders.
    auto* body = group->AddComponent<Rigidbody>();
    body->AddForce({2.f, 3.f, 0.f}, ForceMode::Impulse);
    body->AddTorque({0.f, 1.f, 0.f}, ForceMode::Impulse);
    // As after a contact callback: the frame ends (and the pieces' bodies go) before the next step.
    Frames(1, 0.001f);

    Steps(30);

    for (int i = 0; i < group->transform().childCount(); ++i) {
        Transform* piece = group->transform().GetChild(i);
        EXPECT_LT(Magnitude(piece->localPosition()), 1e-5f);
        EXPECT_EQ(piece->gameObject().GetComponent<SphereCollider>()->attachedRigidbody(), body);
    }
    // An impulse of 2 on a mass of 1 gives 2 m/s, and 30 steps last 0.6 s.
    EXPECT_NEAR(group->transform().position().x, 2.f * 0.6f, 0.05f);
    EXPECT_GT(Magnitude(body->angularVelocity()), 0.1f);
}

// While the object is inactive, forces and velocities are dropped, not stored, but MovePosition
// still writes the transform. Once active again the ball falls from the new place, and x stays at
// 1 because the earlier push is not replayed.
TEST_F(RigidbodyTest, OperationsOnAnInactiveBodyAreHarmless) {
    Rigidbody* ball = Ball("Ball", {0.f, 5.f, 0.f});
    ball->gameObject().SetActive(false);
    ball->AddForce({1.f, 0.f, 0.f}, ForceMode::Impulse);
    ball->SetVelocity({1.f, 0.f, 0.f});
    EXPECT_EQ(ball->velocity(), Vec3::zero);
    ball->MovePosition({1.f, 2.f, 3.f});
    EXPECT_EQ(ball->transform().position(), Vector3(1.f, 2.f, 3.f));
    Steps(5);
    ball->gameObject().SetActive(true);
    Steps(5);
    EXPECT_LT(ball->transform().position().y, 2.f);
    EXPECT_NEAR(ball->transform().position().x, 1.f, 1e-5f);
}

} // namespace

namespace {

TEST_F(RigidbodyTest, WalkingCharacterPushesAnotherSteadily) {
    Box("Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}, "Ground");
    Rigidbody* pusher = Character("Pusher", {-2.f, 0.f, 0.f});
    Rigidbody* pushed = Character("Pushed", {0.f, 0.f, 0.f});
    Steps(20);

    // The pusher walks at 2 m/s for two seconds, straight into the other.
    float fastest = 0.f;
    for (int i = 0; i < 100; ++i) {
        // Set anew before each step, since the contact slows the pusher. The vertical speed is
        // passed through so that gravity and the ground keep control of it.
        pusher->SetVelocity({2.f, pusher->velocity().y, 0.f});
        Steps(1);
        // The peak over the whole walk is kept, because a short burst of speed would not show in
        // the final velocity.
        fastest = std::max(fastest, Magnitude(pushed->velocity()));
        const float gap = pushed->transform().position().x - pusher->transform().position().x;
        EXPECT_GT(gap, 0.95f) << "step " << i; // two radii of 0.5, barely overlapping
    }
    EXPECT_GT(pushed->transform().position().x, 1.f);
    EXPECT_LT(fastest, 3.f); // carried along, not shot away
    EXPECT_NEAR(pushed->transform().position().y, 0.f, 0.02f);
    EXPECT_NEAR(Angle(pushed->transform().up(), Vec3::up), 0.f, 1e-3f);
}

TEST_F(RigidbodyTest, CopiedCharacterIsABodyOfItsOwn) {
    Box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, "Ground");
    Rigidbody* original = Character("Hero", {0.f, 2.f, 0.f});
    original->mass = 3.f;
    // Copied after the mass was changed, so the copy must take the current field values and not
    // the defaults. At 4 m apart the two fall without touching.
    GameObject* copy = Instantiate(original->gameObject(), Vector3(4.f, 2.f, 0.f), QuaternionIdentity);
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->mass, 3.f);
    EXPECT_EQ(copyBody->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider>()->center, Vector3(0.f, 1.f, 0.f));
    Steps(100);
    EXPECT_NEAR(copy->transform().position().y, 0.f, 0.05f);
    EXPECT_NEAR(copy->transform().position().x, 4.f, 1e-3f);
    EXPECT_NEAR(original->transform().position().x, 0.f, 1e-3f);
}

} // namespace
