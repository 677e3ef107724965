/*
 * Drops, throws, slides and spins bodies in small scenes and checks which contact events reach
 * which object, how often and in what order. The usual path is to build boxes, balls and
 * characters, attach a ContactRecorder, advance the simulation in steps of 0.02 s and compare the
 * recorded strings. Comparing the whole list makes a repeated or stray event fail just as a
 * missing one does. Other checks read positions and velocities to show that contacts also push,
 * carry or let go. Two tests run several variants in a loop and call SetUp and TearDown
 * themselves, so that a variant starts from a fresh scene.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Destroy.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using physicstest::ContactRecorder;

namespace {

class CollisionEvents : public physicstest::PhysicsTest {};

/// Turns its object about the world vertical axis every physics step.
class Spinner : public Behaviour {
public:
    // At 180 degrees per second a step turns the object by 180 × 0.02 = 3.6 degrees, so 50 steps
    // make half a turn.
    float degreesPerSecond = 180.f;
    bool useMoveRotation = false;
    void FixedUpdate() override {
        // The small turn is multiplied on the left of the present rotation, which keeps it about
        // the world axis even if the object is tilted. The 0.02 is the step length in seconds and
        // has to follow it if that changes.
        const Quaternion next = AngleAxis(degreesPerSecond * 0.02f, Vec3::up) * transform().rotation();
        // MoveRotation needs a Rigidbody on the same object, so a spinner on a bare collider has
        // to leave this flag off and turn through the transform.
        if (useMoveRotation)
            GetComponent<Rigidbody>()->MoveRotation(next);
        else
            transform().SetRotation(next);
    }
};

TEST_F(CollisionEvents, CapsuleLandingOnGroundBeginsOnceOnBothSides) {
    auto* ground = Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    auto* groundLog = Add<ContactRecorder>(ground);
    Rigidbody* hero = Character("Hero", {0.f, 1.f, 0.f});
    auto* heroLog = Add<ContactRecorder>(hero);

    // Fall one metre, land, and rest for a few seconds.
    Steps(200);

    // The 200 steps run long past the landing, so an exit and a second enter caused by jitter at
    // rest would show up in these lists.
    EXPECT_EQ(heroLog->events, std::vector<std::string>{"CollisionEnter Ground"});
    EXPECT_EQ(groundLog->events, std::vector<std::string>{"CollisionEnter Hero"});
    const Collision& hit = heroLog->lastEnter;
    EXPECT_TRUE(hit.CompareTag("Ground"));
    // The ground is a collider without a body, so the hero's side of the collision has no other
    // rigidbody to name.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-3f); // from the ground towards the hero
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.f, 0.05f);
    // A fall of one metre at 9.81 m/s² ends at about 4.4 m/s, which leaves room above the limit of
    // 3.
    EXPECT_GT(hit.relativeVelocity.y, 3.f); // the ground comes up at the falling hero
    // The ground's top is at -0.5 + 0.5 = 0, and a character's position is at its feet, so it
    // rests at height 0.
    EXPECT_NEAR(hero->transform().position().y, 0.f, 0.05f);
}

TEST_F(CollisionEvents, UprightCapsuleRestsOnFlatBoxWithoutJitter) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    Rigidbody* hero = Character("Hero", {0.f, 0.2f, 0.f});
    // The drop of 0.2 m takes about 0.2 s, or 10 steps. The remaining steps let the landing die
    // out before anything is measured.
    Steps(50);

    // The starting values lie far outside what the test can reach, so the first sample replaces
    // them.
    float lowest = 1e9f, highest = -1e9f, fastest = 0.f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vector3 p = hero->transform().position();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        fastest = std::max(fastest, Magnitude(hero->velocity()));
        EXPECT_NEAR(p.x, 0.f, 1e-3f);
        EXPECT_NEAR(p.z, 0.f, 1e-3f);
    }
    // This bounds the whole travel over 150 steps, so a slow creep fails as well as a fast
    // tremble.
    EXPECT_LT(highest - lowest, 2e-3f);
    EXPECT_LT(fastest, 0.05f);
    EXPECT_NEAR(Angle(hero->transform().up(), Vec3::up), 0.f, 0.01f);
}

TEST_F(CollisionEvents, SeparatingEndsTheContactOnce) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    Rigidbody* ball = Ball("Ball", {0.f, 0.6f, 0.f});
    auto* log = Add<ContactRecorder>(ball);
    Steps(50);
    // The throw below means nothing unless the ball has landed first, so the test stops here if it
    // has not.
    ASSERT_EQ(log->Count("CollisionEnter Ground"), 1);

    // Thrown upwards it leaves the ground, then lands again: exit, then a second begin.
    ball->AddForce({0.f, 6.f, 0.f}, ForceMode::VelocityChange);
    // Leaving at 6 m/s, the ball is in the air for about 2 × 6 / 9.81 = 1.2 s, or 61 steps. The
    // rest of the 200 leave time for the second landing and for any false events after it.
    Steps(200);
    EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionEnter Ground", "CollisionExit Ground",
                                                     "CollisionEnter Ground"}));
}

TEST_F(CollisionEvents, TriggerReportsEnterAndExitOnceAndDoesNotBlock) {
    auto* zone = Box("Zone", {3.f, 0.f, 0.f}, {1.f, 2.f, 2.f});
    zone->isTrigger = true;
    auto* zoneLog = Add<ContactRecorder>(zone);
    Rigidbody* ball = Ball("Ball", {0.f, 0.f, 0.f});
    // Without gravity or ground the ball keeps a straight line, so a change in its speed could
    // only come from the zone.
    ball->useGravity = false;
    auto* ballLog = Add<ContactRecorder>(ball);
    Steps(1);
    ball->SetVelocity({5.f, 0.f, 0.f});

    // 1.6 s at 5 m/s: through the zone and well past it.
    Steps(80);

    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_NEAR(ball->velocity().x, 5.f, 1e-3f);
    // The ball covers about 5 × 1.6 = 8 m. The zone ends at x = 3.5, so the ball is well clear of
    // it and the exit has had time to arrive.
    EXPECT_GT(ball->transform().position().x, 6.f);
}

TEST_F(CollisionEvents, DisabledColliderNeitherCollidesNorTriggers) {
    auto* ground = Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    // The zone lies below the ground, between y = -3.5 and -2.5, right in the path the ball takes
    // once the ground is gone.
    auto* zone = Box("Zone", {0.f, -3.f, 0.f}, {4.f, 1.f, 4.f});
    zone->isTrigger = true;
    zone->SetEnabled(false);
    Rigidbody* ball = Ball("Ball", {0.f, 0.6f, 0.f});
    auto* log = Add<ContactRecorder>(ball);
    Steps(200);
    ASSERT_EQ(log->Count("CollisionEnter Ground"), 1);
    // The ball has to be asleep here, because the next part checks that switching off its support
    // wakes it.
    ASSERT_TRUE(ball->isSleeping());

    // Switching the ground off drops the ball (asleep by now) through it and the disabled trigger.
    ground->SetEnabled(false);
    Steps(60);
    // Sixty steps are 1.2 s of free fall, about 7 m, which takes the ball from 0.5 to roughly -6.5
    // and past the zone.
    EXPECT_LT(ball->transform().position().y, -5.f);
    // Switching a collider off ends the touch without a CollisionExit, so the list stays at the
    // one enter.
    EXPECT_EQ(log->events, std::vector<std::string>{"CollisionEnter Ground"});
}

TEST_F(CollisionEvents, ReenabledColliderBeginsAgain) {
    auto* zone = Box("Zone", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f});
    zone->isTrigger = true;
    Rigidbody* ball = Ball("Ball", {0.f, 0.f, 0.f});
    ball->useGravity = false;
    auto* log = Add<ContactRecorder>(ball);
    Steps(5);
    zone->SetEnabled(false);
    Steps(5);
    zone->SetEnabled(true);
    Steps(5);
    // Two enters with no exit between them: disabling the zone drops the touch silently, and
    // enabling it again around the ball counts as a new one.
    EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerEnter Zone", "TriggerEnter Zone"}));
}

TEST_F(CollisionEvents, CallbacksMayDestroyOrDisableWhatTheyTouch) {
    enum class Reaction { DestroySelf, DestroyGroundNow, DisableOwnCollider, DeactivateSelf };
    for (Reaction reaction : {Reaction::DestroySelf, Reaction::DestroyGroundNow, Reaction::DisableOwnCollider,
                              Reaction::DeactivateSelf}) {
        SCOPED_TRACE(static_cast<int>(reaction));
        // The test framework has already run SetUp before the body and runs TearDown once more
        // after it, so both must bear being called twice in a row.
        SetUp();
        auto* ground = Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
        auto* groundLog = Add<ContactRecorder>(ground);
        // Two balls land in the same step: the first callback's deed must not trip the rest.
        Rigidbody* first = Ball("First", {-1.f, 1.f, 0.f});
        Rigidbody* second = Ball("Second", {1.f, 1.f, 0.f});
        // A Ref turns false once its object is destroyed, so it can still be asked after the
        // callback, when a raw pointer would dangle.
        Ref<GameObject> firstObject = &first->gameObject();
        Ref<GameObject> groundObject = &ground->gameObject();
        auto* firstLog = Add<ContactRecorder>(first);
        auto* secondLog = Add<ContactRecorder>(second);
        int calls = 0;
        // The callback captures locals of this pass by reference. It must not outlive them, which
        // the TearDown at the end of the pass sees to.
        firstLog->onCollisionEnter = [&](const Collision&) {
            ++calls;
            switch (reaction) {
            case Reaction::DestroySelf:
                Destroy(&firstLog->gameObject());
                break;
            case Reaction::DestroyGroundNow:
                // The ground goes while the step's events are being handed out, and Second has
                // touched the same ground in that step.
                DestroyImmediate(groundObject.get());
                break;
            case Reaction::DisableOwnCollider:
                firstLog->GetComponent<SphereCollider>()->SetEnabled(false);
                break;
            case Reaction::DeactivateSelf:
                firstLog->gameObject().SetActive(false);
                break;
            }
        };
        Steps(120);
        EXPECT_EQ(calls, 1);
        switch (reaction) {
        case Reaction::DestroySelf:
            EXPECT_FALSE(firstObject);
            EXPECT_EQ(secondLog->Count("CollisionEnter Ground"), 1);
            break;
        case Reaction::DestroyGroundNow:
            EXPECT_FALSE(groundObject);
            EXPECT_LT(second->transform().position().y, -1.f); // nothing left to stand on
            break;
        case Reaction::DisableOwnCollider:
            // The body lives on without its collider, so the raw pointer is still good to read
            // here and the ball sinks through the ground.
            EXPECT_LT(first->transform().position().y, -1.f);
            EXPECT_EQ(groundLog->Count("CollisionEnter Second"), 1);
            break;
        case Reaction::DeactivateSelf:
            EXPECT_FALSE(firstObject->activeSelf());
            EXPECT_EQ(secondLog->Count("CollisionEnter Ground"), 1);
            break;
        }
        TearDown();
    }
}

TEST_F(CollisionEvents, ReachTheColliderObjectAndTheRigidbodyObjectOnceEach) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    GameObject* root = GameObject::Create("Root");
    root->transform().SetPosition({0.f, 1.f, 0.f});
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactRecorder>();
    GameObject* part = GameObject::Create("Part", &root->transform());
    part->transform().SetLocalPosition({0.f, -0.5f, 0.f});
    // The sphere's centre starts at world height 1 - 0.5 = 0.5, so it falls 0.25 m before it
    // touches. Root has no collider of its own, and its event can come only through this child.
    part->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* partLog = part->AddComponent<ContactRecorder>();

    Steps(100);

    EXPECT_EQ(rootLog->events, std::vector<std::string>{"CollisionEnter Ground"});
    EXPECT_EQ(partLog->events, std::vector<std::string>{"CollisionEnter Ground"});
    EXPECT_EQ(rootLog->lastEnter.contacts.at(0).thisCollider, part->GetComponent<SphereCollider>());
}

TEST_F(CollisionEvents, DisabledBehaviourHearsNothing) {
    Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    Rigidbody* ball = Ball("Ball", {0.f, 1.f, 0.f});
    auto* log = Add<ContactRecorder>(ball);
    log->SetEnabled(false);
    // The ball lands after about 16 steps, so 60 are enough for the event to have been missed
    // rather than still to come.
    Steps(60);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(CollisionEvents, RotatingBladePushesABodyResting) {
    enum class Blade { KinematicByTransform, KinematicByMoveRotation, StaticByTransform };
    for (Blade kind :
         {Blade::KinematicByTransform, Blade::KinematicByMoveRotation, Blade::StaticByTransform}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SetUp();
        Box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, "Ground");
        // An arm of 4 m along x, low enough to sweep through the character's legs.
        auto* blade = Box("Blade", {0.f, 0.5f, 0.f}, {4.f, 0.5f, 0.3f}, "Weapon");
        // The static variant keeps a bare collider that is moved through its transform, with no
        // body to carry a speed.
        if (kind != Blade::StaticByTransform)
            blade->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
        // The character stands off the arm's line at z = 1.5, within its reach of 2 m, so the arm
        // meets it after somewhat less than a quarter turn, about 25 steps.
        Rigidbody* hero = Character("Hero", {0.f, 0.f, 1.5f});
        auto* log = Add<ContactRecorder>(hero);
        // Let the character settle long enough to fall asleep.
        Steps(200);
        ASSERT_TRUE(hero->isSleeping());
        const Vector3 before = hero->transform().position();

        auto* spinner = blade->gameObject().AddComponent<Spinner>();
        spinner->useMoveRotation = kind == Blade::KinematicByMoveRotation;
        // A quarter turn reaches the character and carries on. The blade's own speed reaches the
        // contact: the character is thrown at about the arm's speed there (π × 1.5 m/s), not just
        // shoved out of the way.
        float fastest = 0.f;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            fastest = std::max(fastest, Magnitude(hero->velocity()));
        }

        EXPECT_EQ(log->Count("CollisionEnter Blade"), 1);
        EXPECT_GT(Distance(hero->transform().position(), before), 1.f);
        EXPECT_GT(fastest, 3.f);
        TearDown();
    }
}

TEST_F(CollisionEvents, KinematicBodiesReportTouchingEachOther) {
    // Characters walking on the mesh are kinematic: their bumps must still be reported.
    Rigidbody* a = Character("A", {0.f, 0.f, 0.f});
    Rigidbody* b = Character("B", {3.f, 0.f, 0.f});
    a->isKinematic = true;
    b->isKinematic = true;
    a->useGravity = false;
    b->useGravity = false;
    auto* logA = Add<ContactRecorder>(a);
    auto* logB = Add<ContactRecorder>(b);
    Steps(2);
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.1 m bring A to B's own position. They still overlap at the end, so
        // neither log holds an exit.
        a->MovePosition(a->position() + Vector3(0.1f, 0.f, 0.f));
        Steps(1);
    }
    EXPECT_EQ(logA->events, std::vector<std::string>{"CollisionEnter B"});
    EXPECT_EQ(logB->events, std::vector<std::string>{"CollisionEnter A"});
    EXPECT_NEAR(b->transform().position().x, 3.f, 1e-4f); // kinematic: not pushed
}

} // namespace

namespace {

TEST_F(CollisionEvents, SensingTriggerOnAChildTellsTheCharacterOfIncomingWeapons) {
    Box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, "Ground")->gameObject().SetLayer(8);
    Rigidbody* bot = Character("Bot", {0.f, 0.f, 0.f});
    bot->isKinematic = true; // walking on the mesh
    GameObject* sensor = GameObject::Create("Sensor", &bot->transform());
    sensor->SetLayer(9);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->radius = 2.f;
    sphere->isTrigger = true;
    // The recorder sits on the bot and not on the sensor. The child's trigger events reach it
    // because the bot carries the Rigidbody the sensor belongs to.
    auto* botLog = Add<ContactRecorder>(bot);
    auto* weapon = Box("Saw", {6.f, 1.f, 0.f}, {0.3f, 1.f, 1.f}, "Weapon");
    weapon->gameObject().SetLayer(12);
    Steps(5);
    // The sensor overlaps the ground and the bot's own capsule and reports neither; the walking
    // (kinematic) capsule's own touch of the ground is reported.
    EXPECT_EQ(botLog->events, std::vector<std::string>{"CollisionEnter Ground"});

    // The saw slides in: first into the sensor, then into the bot itself.
    for (int i = 0; i < 60; ++i) {
        // The saw goes from x = 6 to 0 in 60 moves of 0.1 m. It enters the 2 m sensor after about
        // 40 of them and ends inside the bot, so no exits are expected.
        weapon->transform().SetPosition(weapon->transform().position() - Vector3(0.1f, 0.f, 0.f));
        Steps(1);
    }
    EXPECT_EQ(botLog->events,
              (std::vector<std::string>{"CollisionEnter Ground", "TriggerEnter Saw", "CollisionEnter Saw"}));
    EXPECT_EQ(sphere->attachedRigidbody(), bot);
}

TEST_F(CollisionEvents, SinkingPlatformTakesASleepingBodyDown) {
    auto* platform = Box("Platform", {0.f, -0.25f, 0.f}, {3.f, 0.5f, 3.f}, "Ground");
    Rigidbody* ball = Ball("Ball", {0.f, 0.5f, 0.f});
    Steps(200);
    ASSERT_TRUE(ball->isSleeping());

    // Moved by its transform, as a tween sinks it, two metres over a second.
    for (int i = 0; i < 50; ++i) {
        platform->transform().SetPosition(platform->transform().position() - Vector3(0.f, 0.04f, 0.f));
        Steps(1);
    }
    // The ball rests at 0.5 and the platform sinks 50 × 0.04 = 2 m. A ball left asleep would still
    // hang at 0.5.
    EXPECT_NEAR(ball->transform().position().y, 0.5f - 2.f, 0.1f);
}

} // namespace
