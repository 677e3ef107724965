/*
 * Builds a fixed arena scene, runs it frame by frame and measures the wall time of the frames and
 * of two navigation mesh builds. Build must come first: it makes the platforms, then the mesh from
 * them, then the characters and hazards that use both. The components share context_, where the
 * counters, targets, platforms and characters live, while objects_ lists the roots for clean-up.
 * Run ties the steps together and makes sure that the mesh without the removed platform is
 * measured in each variant, either during the frames or after them.
 */
#include "bench/ArenaWorkload/ArenaWorkload.h"

#include "bench/ArenaWorkload/ArenaCharacter.h"
#include "bench/ArenaWorkload/ArenaDirector.h"
#include "bench/ArenaWorkload/ArenaHazard.h"
#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

#include <chrono>
#include <cmath>
#include <string>

namespace arena {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so a duration cannot come out
// negative.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Meets(int layer, std::initializer_list<int> others) {
    for (int other : others)
        if (layer == other) return true;
    return false;
}

/// Characters meet platforms, characters and hazards; platforms and hazards meet characters only
/// (a hazard's trigger therefore sees characters alone).
void ConfigureLayers() {
    using engine::Physics;
    // The last argument is true for a pair to ignore. The loop covers each layer number, so
    // earlier settings for these three layers are overwritten. A pair among the three is written
    // from both sides with the same answer: platform and hazard give true both times, platform and
    // character give false.
    for (int other = 0; other < engine::PhysicsSettings::LayerCount; ++other) {
        Physics::IgnoreLayerCollision(
            Layout::CharacterLayer, other,
            !Meets(other, {Layout::PlatformLayer, Layout::CharacterLayer, Layout::HazardLayer}));
        Physics::IgnoreLayerCollision(Layout::PlatformLayer, other, other != Layout::CharacterLayer);
        Physics::IgnoreLayerCollision(Layout::HazardLayer, other, other != Layout::CharacterLayer);
    }
}

} // namespace

// Only stores the settings; the scene is untouched until Build.
ArenaWorkload::ArenaWorkload(ArenaSettings settings) : settings_(settings) {}

ArenaWorkload::~ArenaWorkload() {
    // A reference can be null by now, as the removed platform's is. The components point into
    // context_, which is still alive here because members are destroyed after this body.
    for (auto& object : objects_)
        if (object) engine::DestroyImmediate(object.get());
}

void ArenaWorkload::Build() {
    // Seeded before anything is placed, so that one seed gives one scene; an extra random draw
    // ahead of the spawns would shift them.
    engine::Random::InitState(settings_.seed);
    engine::Time::SetFixedDeltaTime(Layout::FixedStepSeconds);
    engine::Physics::SetGravity({0.f, -Layout::Gravity, 0.f});
    ConfigureLayers();

    for (int k = 0; k < Layout::PlatformCount; ++k)
        MakePlatform(k);
    engine::GameObject* navigation = engine::GameObject::Create("Navigation");
    objects_.emplace_back(navigation);
    auto* surface = navigation->AddComponent<engine::NavMeshSurface>();
    // A mask with one bit per layer: 1 << 1 is 2, so the mesh is built from platforms and not from
    // characters or hazards.
    surface->layerMask = 1 << Layout::PlatformLayer;
    surface->cellSize = Layout::NavCellSize;
    surface->cellHeight = Layout::NavCellHeight;
    surface->agentSlope = Layout::NavMaxSlopeDegrees;
    surface->agentHeight = Layout::NavWalkableHeight;
    surface->agentClimb = Layout::NavClimb;
    surface->agentRadius = Layout::NavAgentRadius;
    // The constant counts cells but the surface takes an area: 64 cells of 0.1 by 0.1 m are 0.64
    // square metres.
    surface->minRegionArea = Layout::NavMinRegionCells * Layout::NavCellSize * Layout::NavCellSize;
    surface_ = surface;
    // The navigation system comes up on first use; that is not part of a build.
    (void)engine::NavMesh::hasNavMesh();
    meshBuildMs_ = BuildMesh();

    // The baseline ends here with an empty character list, so a later removal has nobody to
    // replan.
    if (settings_.variant == ArenaVariant::Baseline) return;
    std::vector<engine::Vector3> spawns;
    for (int i = 0; i < Layout::CharacterCount; ++i) {
        // The list grows as it is passed in: the first character is drawn against no earlier
        // spawn, the thirteenth against twelve.
        spawns.push_back(context_.DrawSpawn(spawns));
        MakeCharacter(i, spawns.back());
    }
    for (int i = 0; i < Layout::HazardCount; ++i)
        MakeHazard(i);
    if (settings_.variant == ArenaVariant::Rebuild) {
        engine::GameObject* director = engine::GameObject::Create("Director");
        objects_.emplace_back(director);
        director->AddComponent<ArenaDirector>()->Init(*this, settings_.removalFrame);
    }
}

// The engine is told that 1/60 s has passed however long the tick took, so a slow machine does the
// same work. Steps are derived from the fixed clock outside the timed part: 3600 frames are 60 s,
// or about 3000 steps of 0.02 s. Rounding absorbs floating-point error, and the count relies on
// the caller having reset the engine.
double ArenaWorkload::Frame() {
    const Clock::time_point start = Clock::now();
    engine::Engine::Tick(Layout::FrameSeconds);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    context_.counters.steps = std::llround(engine::Time::fixedTime() / Layout::FixedStepSeconds);
    return seconds;
}

ArenaRunResult ArenaWorkload::Run() {
    ArenaRunResult result;
    Build();
    result.frameSeconds.reserve(static_cast<std::size_t>(settings_.frames));
    for (int i = 0; i < settings_.frames; ++i)
        result.frameSeconds.push_back(Frame());
    // What happened in the frames; the removal after them only measures the reduced build.
    result.counters = context_.counters;
    // Still false in the full and baseline variants, and also in a rebuild run that is shorter
    // than its removal frame, such as 100 frames against 1800.
    if (!removed_) RemovePlatformAndRebuild();
    result.meshBuildMs = meshBuildMs_;
    result.reducedMeshBuildMs = reducedMeshBuildMs_;
    return result;
}

// Acts once; later calls return at the flag. The platform is destroyed at once, since the build
// that follows must no longer find its collider. Characters replan last, when the new mesh and its
// targets are in place, because their old paths may cross the gap.
void ArenaWorkload::RemovePlatformAndRebuild() {
    if (removed_) return;
    removed_ = true;
    auto& platform = context_.platforms[Layout::RemovedPlatform];
    if (platform) engine::DestroyImmediate(platform.get());
    reducedMeshBuildMs_ = BuildMesh();
    for (auto& character : context_.characters)
        if (character) character->Replan();
}

// The clock stops before the targets are refreshed, so that work is not part of the result. A
// failed build is logged and the run goes on, with the time still returned.
double ArenaWorkload::BuildMesh() {
    const Clock::time_point start = Clock::now();
    if (!surface_->BuildNavMesh()) engine::Log::Error("arena workload: the navigation mesh did not build");
    const double ms = MillisecondsSince(start);
    context_.targets.Refresh();
    return ms;
}

// Platform 1 sits at 45 degrees, which is x = 3.54 and z = -3.54 on the ring of radius 5. Its
// centre is at y = 0, so its top is at 0.25. Platforms must be made in index order, because the
// removal looks one up by its position in the list.
void ArenaWorkload::MakePlatform(int index) {
    const float degrees = Layout::PlatformStepDegrees * static_cast<float>(index);
    engine::GameObject* platform = engine::GameObject::Create("Platform " + std::to_string(index));
    objects_.emplace_back(platform);
    platform->SetLayer(Layout::PlatformLayer);
    platform->transform().SetPositionAndRotation(RingPoint(Layout::PlatformRingRadius, degrees, 0.f),
                                                 RingRotation(degrees));
    platform->AddComponent<engine::BoxCollider>()->size = Layout::PlatformSize;
    context_.platforms.emplace_back(platform);
}

// The centre starts at y = 2 and half the capsule is 0.95, so its lower end is at 1.05 and it
// drops 0.8 onto a platform.
void ArenaWorkload::MakeCharacter(int index, const engine::Vector3& centre) {
    engine::GameObject* object = engine::GameObject::Create("Character " + std::to_string(index));
    objects_.emplace_back(object);
    object->SetLayer(Layout::CharacterLayer);
    object->transform().SetPosition(centre);
    auto* capsule = object->AddComponent<engine::CapsuleCollider>();
    capsule->radius = Layout::CharacterRadius;
    capsule->height = Layout::CharacterHeight;
    capsule->friction = Layout::CharacterFriction;
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->mass = Layout::CharacterMass;
    // Keeps the capsule upright when it is pushed.
    body->constraints = engine::RigidbodyConstraints::FreezeRotation;
    // A resting body would otherwise drop out of the simulation and make the cost of a step vary.
    body->canSleep = false;
    auto* character = object->AddComponent<ArenaCharacter>();
    character->Init(context_, *body);
    context_.characters.emplace_back(character);
}

// The bar is 4 long and centred at radius 5, so it sweeps from radius 3 to 7, across the
// platforms. Its underside is at 0.35, which clears their tops by 0.1.
void ArenaWorkload::MakeHazard(int index) {
    const float degrees = Layout::HazardStartDegrees[index];
    engine::GameObject* object = engine::GameObject::Create("Hazard " + std::to_string(index));
    objects_.emplace_back(object);
    object->SetLayer(Layout::HazardLayer);
    object->transform().SetPositionAndRotation(
        RingPoint(Layout::HazardRingRadius, degrees, Layout::HazardHeight), RingRotation(degrees));
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    // Two boxes of the same size: this solid one pushes characters, the trigger reports who
    // enters.
    object->AddComponent<engine::BoxCollider>()->size = Layout::HazardSize;
    auto* trigger = object->AddComponent<engine::BoxCollider>();
    trigger->size = Layout::HazardSize;
    trigger->isTrigger = true;
    object->AddComponent<ArenaHazard>()->Init(context_, *body, degrees);
}

} // namespace arena
