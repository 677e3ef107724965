/*
 * Steps particle effects through simulated frames and checks particle counts, motion, colours and
 * play state. Most tests take a quiet effect from Make, set the fields under test, start it with
 * Play or Emit, advance the clock with Frames and then read the particles back. Make turns off
 * automatic start and rate emission, so the expected counts can be worked out from the bursts and
 * rates that a test adds. Where Frames gets no step, a frame lasts 1/60 s, which the time scale
 * test relies on.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    // Returns a one-shot effect with a 1 s duration and 1 s lifetimes that emits nothing by
    // itself. Passing a parent builds a hierarchy, which the child effect test needs.
    ParticleSystem* Make(const char* name = "Effect", engine::Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        // Set up while inactive, as a template would be, so that nothing plays on awake.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->rateOverTime = 0.f;
        system->startLifetime = 1.f;
        system->startSpeed = 2.f;
        system->loop = false;
        system->duration = 1.f;
        object->SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountWhenPlayedAndTheParticlesDieAfterTheirLifetime) {
    ParticleSystem* blood = Make();
    blood->bursts = {{0.f, 30}};
    blood->Play();
    // A burst at time 0 belongs to the first frame, so one step is enough to see all 30 particles.
    Frames(1, 0.1f);
    EXPECT_EQ(blood->particleCount(), 30);
    EXPECT_TRUE(blood->isPlaying());
    // Lifetime 1 s: still alive at 0.9 s, all gone after 1 s, and then the effect stops by itself.
    Frames(8, 0.1f);
    EXPECT_EQ(blood->particleCount(), 30);
    // Eleven steps of 0.1 s make 1.1 s, clearly past the 1 s lifetime and duration. Ten would land
    // on the boundary, where rounding in the summed steps could tip the result either way.
    Frames(2, 0.1f);
    EXPECT_EQ(blood->particleCount(), 0);
    EXPECT_FALSE(blood->isPlaying());
    EXPECT_TRUE(blood->isStopped());
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondAndLoopsRestartBursts) {
    ParticleSystem* smoke = Make();
    smoke->rateOverTime = 10.f;
    // A 100 s lifetime outlasts the test, so the count equals everything emitted so far. One cycle
    // gives 10 from the rate plus 5 from the burst, 15 in all. Two cycles give 30, where a burst
    // that did not fire again would leave 25.
    smoke->startLifetime = 100.f;
    smoke->loop = true;
    smoke->bursts = {{0.5f, 5}};
    smoke->Play();
    Frames(60, 1.f / 60.f); // one cycle
    EXPECT_EQ(smoke->particleCount(), 15);
    Frames(60, 1.f / 60.f); // and another
    EXPECT_EQ(smoke->particleCount(), 30);
    EXPECT_TRUE(smoke->isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesLiveOutUnlessCleared) {
    ParticleSystem* smoke = Make();
    smoke->rateOverTime = 20.f;
    smoke->loop = true;
    smoke->Play();
    // Half a second of emission against a 1 s lifetime: no particle is old enough to die yet.
    Frames(10, 0.05f);
    const int alive = smoke->particleCount();
    ASSERT_GT(alive, 0);
    smoke->Stop();
    EXPECT_FALSE(smoke->isPlaying());
    // At 0.6 s the oldest particle is still within its lifetime, so some must remain, while the
    // count may not grow after Stop.
    Frames(2, 0.05f);
    EXPECT_LE(smoke->particleCount(), alive);
    EXPECT_GT(smoke->particleCount(), 0);
    // With these arguments the living particles go at once; no frame runs before the count is
    // read.
    smoke->Stop(true, true);
    EXPECT_EQ(smoke->particleCount(), 0);
    EXPECT_TRUE(smoke->isStopped());
}

TEST_F(ParticleSystemTest, PlayingTwiceDoesNotRestartAndMaxParticlesCaps) {
    ParticleSystem* system = Make();
    system->bursts = {{0.f, 50}};
    // Lower than the burst's 50, so a count of 20 shows that the cap limits what a burst may add.
    system->maxParticles = 20;
    system->Play();
    Frames(1, 0.1f);
    system->Play();
    Frames(1, 0.1f);
    EXPECT_EQ(system->particleCount(), 20);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithGravityAndChangeSizeAndColourOverLife) {
    ParticleSystem* system = Make();
    system->shape = engine::ParticleShape::Cone;
    // With no radius and no angle the cone shrinks to one upward line from the origin, which is
    // why x must stay 0.
    system->shapeRadius = 0.f;
    system->shapeAngle = 0.f;
    system->startSpeed = 5.f;
    system->startSize = 2.f;
    system->gravityModifier = 1.f;
    system->startColor = Color(1, 0, 0, 1);
    system->sizeOverLifetime = {1.f, 0.f};
    system->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    // Emit is used without Play, and the particle is still expected to age and move in the frames
    // that follow.
    system->Emit(1);
    Frames(5, 0.1f); // half its life
    ASSERT_EQ(system->particleCount(), 1);
    const ParticleSystem::Particle& p = system->particles()[0];
    // Straight up at 5 m/s, slowed by 9.81 m/s².
    EXPECT_NEAR(p.velocity.y, 5.f - 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(p.position.x, 0.f, 1e-5f);
    // Halfway through life the size factor is 0.5, so a start size of 2 gives 1. Alpha runs from 1
    // to 0 and reads 0.5, while red is 1 at both ends and can be compared exactly.
    EXPECT_NEAR(system->CurrentSize(p), 1.f, 1e-4f);
    EXPECT_NEAR(system->CurrentColor(p).a, 0.5f, 1e-4f);
    EXPECT_EQ(system->CurrentColor(p).r, 1.f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectAndWorldParticlesStayBehind) {
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    world->simulationSpace = engine::SimulationSpace::World;
    for (ParticleSystem* s : {local, world}) {
        s->startSpeed = 0.f;
        s->shapeRadius = 0.f;
        // Speed and radius are zero, so the particle is born at the emitter. Moving the object
        // afterwards is then the one thing that can tell the two simulation spaces apart.
        s->Emit(1);
        s->transform().SetPosition({10, 0, 0});
    }
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 10.f, 1e-5f);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0.f, 1e-5f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    for (ParticleSystem* s : {a, b}) {
        s->randomSeed = 99;
        s->shape = engine::ParticleShape::Sphere;
        // Ranges make speed and lifetime depend on random draws. With constants these fields would
        // match whatever the seed.
        s->startSpeed = {1.f, 3.f};
        s->startLifetime = {0.5f, 2.f};
        s->Emit(20);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        EXPECT_EQ(a->particles()[i].lifetime, b->particles()[i].lifetime);
    }
}

TEST_F(ParticleSystemTest, PlayReachesChildEffectsAndEachKeepsItsOwnColour) {
    // The blood template: an effect on the root and another on its first child.
    ParticleSystem* root = Make("Blood");
    ParticleSystem* child = Make("Drops", &root->transform());
    root->bursts = child->bursts = {{0.f, 4}};
    GameObject* copy = engine::Instantiate(root->gameObject());
    auto* copyRoot = copy->GetComponent<ParticleSystem>();
    auto* copyChild = copy->transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>();
    copyRoot->startColor = copyChild->startColor = Color(0, 1, 0, 1);

    // Play is called on the root copy alone, so the 4 particles of the child show that the call
    // travels down the hierarchy.
    copyRoot->Play();
    Frames(1);

    EXPECT_EQ(copyRoot->particleCount(), 4);
    EXPECT_EQ(copyChild->particleCount(), 4);
    EXPECT_EQ(copyChild->particles()[0].color, Color(0, 1, 0, 1));
    // The template must stay idle and keep its colour although its copy was recoloured and played.
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_EQ(root->startColor, Color(1.f));
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabledAndDisablingClears) {
    GameObject* object = GameObject::Create("Smoke");
    object->SetActive(false);
    auto* smoke = object->AddComponent<ParticleSystem>();
    // Built without Make, so playOnAwake keeps its default, and activation alone has to start the
    // effect.
    smoke->rateOverTime = 30.f;
    object->SetActive(true);
    EXPECT_TRUE(smoke->isPlaying());
    Frames(10);
    EXPECT_GT(smoke->particleCount(), 0);
    object->SetActive(false);
    // No frame runs after deactivation, so the clearing has to happen within SetActive itself.
    EXPECT_EQ(smoke->particleCount(), 0);
    EXPECT_FALSE(smoke->isPlaying());
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheEffect) {
    ParticleSystem* smoke = Make();
    smoke->rateOverTime = 30.f;
    smoke->loop = true;
    smoke->Play();
    Frames(10);
    const int alive = smoke->particleCount();
    engine::Time::SetTimeScale(0.f);
    Frames(10);
    EXPECT_EQ(smoke->particleCount(), alive);
    // Ten frames of 1/60 s ran before the freeze; the ten frozen ones add nothing to the effect's
    // clock.
    EXPECT_NEAR(smoke->time(), 10.f / 60.f, 1e-5f);
}

} // namespace
