// One physics step of a full arena — 13 walking capsule characters, 20 static boxes, 4 kinematic
// blades turned every step and 13 ground rays — through the engine's physics and through Bullet
// directly on the same bodies, with heap allocations per step in steady state.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

// Counting malloc itself sees both the standard library's allocations and Bullet's own.
extern "C" {
// glibc's own entry points. The replacements below must forward to these, as calling malloc from
// within malloc would recurse.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
// Constant-initialised, so it is ready for malloc calls made before main. It counts calls, not
// bytes.
std::atomic<long long> allocations{0};
}

extern "C" {
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // Counts as one allocation even if the block can grow in place.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}

namespace {

using namespace engine;

// Simulated seconds per step. The arenas' Step methods hide this name, hence ::Step inside them.
constexpr float Step = 0.02f;
constexpr int Characters = 13;
constexpr int Hazards = 4;
constexpr int PlatformLayer = 8;
// A full turn takes 360 / 3.6 = 100 steps, or 2 s of simulated time.
constexpr float BladeDegreesPerStep = 3.6f;

/// The arena's layout, shared by both versions.
struct Layout {
    // Sizes are full edge lengths; RawArena halves them for Bullet.
    struct BoxDesc {
        Vector3 centre, size;
    };
    std::vector<BoxDesc> boxes;
    std::vector<Vector3> feet;
    std::vector<Vector3> hazardCentres;

    // Makes 1 + 8 * 2 + 3 = 20 boxes. Platform tops lie at y = -0.25 + 0.25 = 0, which is also the
    // starting height of the feet.
    Layout() {
        boxes.push_back({{0.f, -0.25f, 0.f}, {4.f, 0.5f, 4.f}});
        for (int i = 0; i < 8; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.f;
            const Vector3 c(5.f * std::cos(a), -0.25f, 5.f * std::sin(a));
            boxes.push_back({c, {3.f, 0.5f, 3.f}});                              // platform
            // Centred at y = -1.75, the pillar spans -3 to -0.5 and so meets the underside of its
            // platform.
            boxes.push_back({c + Vector3(0.f, -1.5f, 0.f), {0.6f, 2.5f, 0.6f}}); // its pillar
        }
        boxes.push_back({{0.f, -3.f, 9.f}, {20.f, 6.f, 0.5f}}); // far walls
        boxes.push_back({{0.f, -3.f, -9.f}, {20.f, 6.f, 0.5f}});
        boxes.push_back({{9.f, -3.f, 0.f}, {0.5f, 6.f, 20.f}});
        // One character in the middle, the others on the ring platforms, some sharing one.
        feet.emplace_back(0.f, 0.f, 0.f);
        // The slot is i % 8, so characters 9 to 12 share the platforms of 1 to 4. The side offset
        // runs along the ring's tangent, in opposite directions for the two, so a pair starts 1.2
        // apart; two capsules of radius 0.4 need 0.8.
        for (int i = 1; i < Characters; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i % 8) / 8.f;
            const float side = i < 9 ? -0.6f : 0.6f;
            feet.emplace_back(5.f * std::cos(a) + side * std::sin(a), 0.f,
                              5.f * std::sin(a) - side * std::cos(a));
        }
        // Blades sweep just over the characters' heads: every step tests them against the
        // characters below, and the scene stays steady (nobody is thrown off).
        for (int i = 0; i < Hazards; ++i) {
            const float a = glm::half_pi<float>() * static_cast<float>(i);
            // The underside is at 2.05 - 0.2 = 1.85, just 0.05 above a capsule of height 1.8.
            hazardCentres.emplace_back(5.f * std::cos(a), 2.05f, 5.f * std::sin(a));
        }
    }
};

/// Each character walks a small circle of its own (0.6 m across), as the agents keep them busy.
Vector3 WalkVelocity(int character, int step) {
    // The angle grows by 0.05 rad per 0.02 s, or 2.5 rad/s, so a speed of 0.75 gives a radius of
    // 0.75 / 2.5 = 0.3. The character's index shifts its phase.
    const float a = 0.05f * static_cast<float>(step) + static_cast<float>(character);
    return {0.75f * std::cos(a), 0.f, 0.75f * std::sin(a)};
}

// The arena built from engine objects. These live in the engine's global state, so the stored
// pointers hold only between the Reset in the constructor and the one in the destructor.
class EngineArena {
public:
    EngineArena() {
        Engine::Reset();
        Application::SetHeadless(true);
        Application::SetContentDirectory(FLOATFALL_CONTENT_DIR);
        const Layout layout;
        for (const auto& box : layout.boxes) {
            GameObject* o = GameObject::Create("Platform");
            o->SetLayer(PlatformLayer);
            o->SetTag("Ground");
            o->transform().SetPosition(box.centre);
            o->AddComponent<BoxCollider>()->size = box.size;
        }
        for (const Vector3& feet : layout.feet) {
            GameObject* o = GameObject::Create("Character");
            o->SetLayer(11);
            o->SetTag("Player");
            o->transform().SetPosition(feet);
            auto* capsule = o->AddComponent<CapsuleCollider>();
            // Raised by half the height, which puts the object's position at the feet.
            capsule->center = {0.f, 0.9f, 0.f};
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
            auto* body = o->AddComponent<Rigidbody>();
            body->constraints = RigidbodyConstraints::FreezeRotation;
            characters.push_back(body);
        }
        for (const Vector3& centre : layout.hazardCentres) {
            GameObject* o = GameObject::Create("Blade");
            o->SetLayer(12);
            o->SetTag("Weapon");
            o->transform().SetPosition(centre);
            o->AddComponent<BoxCollider>()->size = {3.f, 0.4f, 0.3f};
            o->AddComponent<Rigidbody>()->isKinematic = true;
            hazards.push_back(&o->transform());
        }
    }
    ~EngineArena() { Engine::Reset(); }

    /// Game code's share of a step (walking, turning blades), the step itself, then the ground rays.
    int Step(int step) {
        for (int i = 0; i < Characters; ++i) {
            const Vector3 v = WalkVelocity(i, step);
            // Keeps the vertical speed, so gravity still acts on the character.
            characters[i]->SetVelocity({v.x, characters[i]->velocity().y, v.z});
        }
        for (Transform* blade : hazards)
            blade->SetRotation(AngleAxis(BladeDegreesPerStep, Vec3::up) * blade->rotation());
        // Calls the physics world directly instead of Engine::Tick, to match the single
        // stepSimulation call in RawArena.
        PhysicsWorld::Get().FixedStep(::Step);
        int grounded = 0;
        RaycastHit hit;
        // Each ray starts 1 above the feet, inside the character's own capsule. The mask admits
        // only PlatformLayer, so that capsule, on layer 11, can't count as ground.
        for (Rigidbody* c : characters)
            grounded += Physics::Raycast(c->transform().position() + Vec3::up, Vec3::down, Physics::Infinity,
                                         1 << PlatformLayer, hit);
        return grounded;
    }

private:
    std::vector<Rigidbody*> characters;
    std::vector<Transform*> hazards;
};

// The same layout and motion built straight on Bullet, as a baseline for EngineArena. Changes to
// shapes, speeds or rays in one class must be repeated in the other, or the two times no longer
// compare.
class RawArena {
public:
    RawArena() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        const Layout layout;
        for (const auto& box : layout.boxes) {
            const Vector3 h = box.size * 0.5f;
            auto* shape = Keep(new btBoxShape(btVector3(h.x, h.y, h.z)));
            auto* body = Add(0.f, shape, {box.centre.x, box.centre.y, box.centre.z});
            world.addRigidBody(body, StaticGroup, CharacterGroup | RayGroup);
        }
        // Bullet's capsule height leaves out the round ends: 1 + 2 * 0.4 = 1.8, as in EngineArena.
        // All characters share the one shape.
        auto* capsule = Keep(new btCapsuleShape(0.4f, 1.f));
        for (const Vector3& feet : layout.feet) {
            // A Bullet body's origin is the capsule's centre, hence 0.9 above the feet.
            btRigidBody* body = Add(1.f, capsule, {feet.x, feet.y + 0.9f, feet.z});
            body->setAngularFactor(0.f);
            body->setSleepingThresholds(0.15f, 0.15f);
            world.addRigidBody(body, CharacterGroup, StaticGroup | CharacterGroup | HazardGroup);
            characters.push_back(body);
        }
        // Half extents of the 3 x 0.4 x 0.3 blade.
        auto* blade = Keep(new btBoxShape(btVector3(1.5f, 0.2f, 0.15f)));
        for (const Vector3& c : layout.hazardCentres) {
            btRigidBody* body = Add(0.f, blade, {c.x, c.y, c.z});
            // Zero mass alone would make the body static; the flag marks it as moved by code.
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body, HazardGroup, CharacterGroup);
            hazards.push_back(body);
        }
    }
    ~RawArena() {
        // The world holds plain pointers to the bodies, and the bodies are destroyed before it, so
        // they have to leave it first.
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    int Step(int step) {
        for (int i = 0; i < Characters; ++i) {
            const Vector3 v = WalkVelocity(i, step);
            characters[i]->setLinearVelocity(btVector3(v.x, characters[i]->getLinearVelocity().y(), v.z));
            // Setting a velocity doesn't wake a sleeping body in Bullet.
            characters[i]->activate(true);
        }
        const btQuaternion turn(btVector3(0.f, 1.f, 0.f), glm::radians(BladeDegreesPerStep));
        for (btRigidBody* blade : hazards) {
            btTransform t = blade->getWorldTransform();
            // Multiplying from the left turns the blade about the world's vertical axis; its
            // origin stays put.
            t.setRotation(turn * t.getRotation());
            blade->setWorldTransform(t);
        }
        // With 0 as the maximum of substeps, Bullet advances exactly one step of the given length
        // and doesn't accumulate or interpolate time.
        world.stepSimulation(::Step, 0, ::Step);
        int grounded = 0;
        for (btRigidBody* c : characters) {
            // The origin is 0.9 above the feet, so adding 0.1 starts the ray at the same height as
            // in EngineArena.
            const btVector3 from = c->getWorldTransform().getOrigin() + btVector3(0.f, 0.1f, 0.f);
            const btVector3 to = from - btVector3(0.f, 100.f, 0.f);
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            ray.m_collisionFilterGroup = RayGroup;
            ray.m_collisionFilterMask = StaticGroup;
            world.rayTest(from, to, ray);
            grounded += ray.hasHit();
        }
        return grounded;
    }

private:
    // Two sides meet only if each one's group is in the other's mask. Rays thus need RayGroup in
    // the static boxes' mask, and blades meet characters but not boxes.
    static constexpr int StaticGroup = 1, CharacterGroup = 2, HazardGroup = 4, RayGroup = 8;

    btCollisionShape* Keep(btCollisionShape* shape) {
        shapes.emplace_back(shape);
        return shape;
    }
    // Creates and owns the body but doesn't add it to the world; the caller does that with the
    // right groups. A mass of 0 keeps the inertia at zero.
    btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia(0.f, 0.f, 0.f);
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        return bodies.back().get();
    }

    // Declaration order matters: the world uses the four objects above it, and the bodies use the
    // shapes, so reverse destruction removes each user first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> characters;
    std::vector<btRigidBody*> hazards;
};

// Works with any default-constructible Arena whose Step(int) returns the number of ground hits.
template <class Arena> void RunArena(benchmark::State& state) {
    Arena arena;
    int step = 0;
    // Settle: characters land and every cache is warm before anything is counted.
    for (; step < 100; ++step)
        arena.Step(step);
    // Read after the settling steps, so building the arena and first-time growth of buffers stay
    // out of the count.
    const long long before = allocations.load();
    int grounded = 0;
    for (auto _ : state)
        grounded += arena.Step(step++);
    // The count feeds a counter, which keeps the rays from being optimised away. (DoNotOptimize on
    // an int lvalue is miscompiled by g++ 12 at -O3 with this Google Benchmark.)
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocations/step"] = static_cast<double>(allocations.load() - before) / steps;
    // Average hits per step; 13 means that each character had ground below it throughout.
    state.counters["grounded"] = static_cast<double>(grounded) / steps;
}

void EngineStep(benchmark::State& state) {
    RunArena<EngineArena>(state);
}
void RawBulletStep(benchmark::State& state) {
    RunArena<RawArena>(state);
}

} // namespace

BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBulletStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
