/*
 * Runs the arena workload for short stretches and checks its counters, character positions and
 * navigation mesh, then checks the frame statistics on hand-made numbers. A workload is built once
 * and then either stepped with Frame, when a test has to look at the scene in between, or driven
 * whole by Run, which returns the counters and frame times. Tests that run two workloads let the
 * first one go out of scope and reset the engine before the second, so both start from the same
 * state.
 */
#include "bench/ArenaWorkload/ArenaCharacter.h"
#include "bench/ArenaWorkload/ArenaWorkload.h"
#include "bench/ArenaWorkload/FrameStatistics.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using arena::ArenaSettings;
using arena::ArenaVariant;
using arena::ArenaWorkload;
using arena::Layout::CharacterCount;

// The 250 physics steps expected below follow from this number, so the two have to change
// together.
constexpr int ShortRun = 300;

class ArenaWorkloadTest : public testsupport::EngineTest {
protected:
    // Fields not set here keep their defaults, so two workloads of the same variant get equal
    // settings.
    static ArenaSettings Short(ArenaVariant variant) {
        ArenaSettings settings;
        settings.variant = variant;
        settings.frames = ShortRun;
        return settings;
    }

    // Keeps the order of the context's characters, so the same index in two snapshots means the
    // same character.
    static std::vector<engine::Vector3> Positions(const ArenaWorkload& workload) {
        std::vector<engine::Vector3> out;
        for (const auto& character : workload.context().characters)
            out.push_back(character->transform().position());
        return out;
    }

    /// Characters standing on the platform that goes and walking, not swept along by a bar.
    static std::vector<const arena::ArenaCharacter*> Walkers(const ArenaWorkload& workload) {
        // Null once the platform has been removed; no hit can match it then, and the result is
        // empty.
        const engine::GameObject* platform =
            workload.context().platforms[arena::Layout::RemovedPlatform].get();
        // The pointers are borrowed from the workload and must not outlive it.
        std::vector<const arena::ArenaCharacter*> out;
        for (const auto& character : workload.context().characters) {
            const engine::Vector3 p = character->transform().position();
            const engine::Vector3 v = character->GetComponent<engine::Rigidbody>()->velocity();
            engine::RaycastHit hit;
            // The layer mask lets the downward ray see platforms only, not other characters. The
            // collider is read only after a hit, thanks to the short-circuit, and the height test
            // rules out anyone who is above the platform but in the air or tipped over.
            const bool standing = engine::Physics::Raycast(p, engine::Vec3::down, 11.f,
                                                           1 << arena::Layout::PlatformLayer, hit) &&
                                  &hit.collider->gameObject() == platform &&
                                  std::abs(p.y - StandingHeight) < 0.05f;
            // Only horizontal speed counts; anything beyond walking speed plus a 0.1 tolerance is
            // taken as being pushed.
            if (standing && glm::length(engine::Vector2(v.x, v.z)) <= arena::Layout::WalkSpeed + 0.1f)
                out.push_back(character.get());
        }
        return out;
    }

    static constexpr float Top = arena::Layout::PlatformSize.y / 2.f;
    // Height of a character's centre when upright on a platform centred at height zero: half of
    // each thickness added up.
    static constexpr float StandingHeight = Top + arena::Layout::CharacterHeight / 2.f;
};

// Distance on the ground plane; a difference in height alone gives zero.
float Horizontal(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector2(a.x - b.x, a.z - b.z));
}

TEST_F(ArenaWorkloadTest, SpawnsKeepTheirSpacing) {
    ArenaWorkload workload(Short(ArenaVariant::Full));
    workload.Build();

    // Taken before the first frame, while physics has not yet moved anyone from the spawn height.
    const std::vector<engine::Vector3> spawns = Positions(workload);
    ASSERT_EQ(spawns.size(), static_cast<std::size_t>(CharacterCount));
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_FLOAT_EQ(spawns[i].y, arena::Layout::SpawnHeight);
        // Stopping below i compares each pair once and no character with itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(Horizontal(spawns[i], spawns[j]), arena::Layout::SpawnSpacing) << i << " and " << j;
    }
}

TEST_F(ArenaWorkloadTest, ShortFullRunMovesCharactersHitsRaysAndFiresTriggers) {
    ArenaWorkload workload(Short(ArenaVariant::Full));
    workload.Build();
    const std::vector<engine::Vector3> before = Positions(workload);

    for (int i = 0; i < ShortRun; ++i)
        workload.Frame();

    // 300 frames at 60 per second are 5 s: 250 steps of 50 Hz physics, one ray per character each.
    const arena::ArenaCounters& c = workload.counters();
    EXPECT_EQ(c.steps, 250);
    EXPECT_EQ(c.rays, 250 * CharacterCount);
    EXPECT_GT(c.RayHitShare(), 0.0);
    // Together with the check above, this demands both hits and misses.
    EXPECT_LT(c.rayHits, c.rays);
    EXPECT_GT(c.triggerEntries, 0);
    EXPECT_GT(c.characterContacts, 0);
    // Most targets lie on another island; some paths are walked to their corners.
    EXPECT_GT(c.pathQueries, CharacterCount);
    EXPECT_GT(c.emptyPaths, 0);
    EXPECT_LT(c.emptyPaths, c.pathQueries);
    EXPECT_GT(c.cornersReached, 0);
    EXPECT_GT(c.targetsReached, 0);

    const std::vector<engine::Vector3> after = Positions(workload);
    int moved = 0;
    // The comparison adds 0 or 1. Being horizontal, it does not count a character that merely fell
    // straight down.
    for (std::size_t i = 0; i < after.size(); ++i)
        moved += Horizontal(before[i], after[i]) > 0.5f;
    EXPECT_GT(moved, CharacterCount / 2);
}

TEST_F(ArenaWorkloadTest, OneSeedDoesTheSameWorkEveryRun) {
    auto run = [] {
        ArenaWorkload workload(Short(ArenaVariant::Full));
        // The counters are returned by value, so they outlive the workload destroyed here.
        return workload.Run().counters;
    };
    const arena::ArenaCounters first = run();
    engine::Engine::Reset();
    const arena::ArenaCounters second = run();

    EXPECT_TRUE(first == second);
    // Two runs in which nothing happened would also compare equal; this rules that out.
    EXPECT_GT(first.triggerEntries, 0);
}

TEST_F(ArenaWorkloadTest, BaselineHasOnlyPlatformsAndTheMesh) {
    ArenaWorkload workload(Short(ArenaVariant::Baseline));
    const arena::ArenaRunResult result = workload.Run();

    EXPECT_TRUE(workload.context().characters.empty());
    // Physics steps on without characters, so the step count matches the full run.
    EXPECT_EQ(result.counters.steps, 250);
    EXPECT_EQ(result.counters.rays, 0);
    EXPECT_EQ(result.frameSeconds.size(), static_cast<std::size_t>(ShortRun));
    // Both builds ran: the whole arena at start, the reduced one after the frames.
    EXPECT_TRUE(workload.platformRemoved());
    EXPECT_TRUE(engine::NavMesh::hasNavMesh());
}

TEST_F(ArenaWorkloadTest, RemovingThePlatformDropsWhoStoodOnItAndRebuildsTheMesh) {
    // A probe finds a frame at which someone walks on the platform; the scene runs the same up to
    // the removal, so the second run has them there too.
    ArenaSettings probeSettings = Short(ArenaVariant::Rebuild);
    // Far beyond the 300 frames of the probe, so the platform stays for the whole search.
    probeSettings.removalFrame = 1 << 30;
    int standFrame = 0;
    {
        ArenaWorkload probe(probeSettings);
        probe.Build();
        for (int frame = 1; frame <= ShortRun && standFrame == 0; ++frame) {
            probe.Frame();
            // The first 29 frames are skipped, and the first later frame with a walker ends the
            // loop.
            if (frame >= 30 && !Walkers(probe).empty()) standFrame = frame;
        }
    }
    ASSERT_GT(standFrame, 0) << "nobody walked on the platform in the probe";
    engine::Engine::Reset();

    ArenaSettings settings = Short(ArenaVariant::Rebuild);
    // With standFrame 40, the removal is set for frame 41: the loop below runs frames 1 to 40, the
    // walkers are noted, and the first frame after that takes the platform away.
    settings.removalFrame = standFrame + 1;
    ArenaWorkload workload(settings);
    workload.Build();
    for (int frame = 1; frame <= standFrame; ++frame)
        workload.Frame();
    const std::vector<const arena::ArenaCharacter*> onIt = Walkers(workload);
    ASSERT_FALSE(onIt.empty());
    // Has to be read before the removal frame, or the rebuild could not show as a change.
    const unsigned meshBefore = engine::NavMesh::Version();

    // The removal frame and one second more: each of them drops from standing height or falls.
    std::vector<float> lowest(onIt.size(), StandingHeight);
    // 61 passes: the removal frame and 60 more. The minimum is kept per frame because a character
    // may be higher again by the end.
    for (int frame = 0; frame <= 60; ++frame) {
        workload.Frame();
        for (std::size_t i = 0; i < onIt.size(); ++i)
            lowest[i] = std::min(lowest[i], onIt[i]->transform().position().y);
    }
    // Either sign is enough: a frame that ended more than 0.2 below standing height, or a counted
    // fall.
    for (std::size_t i = 0; i < onIt.size(); ++i)
        EXPECT_TRUE(lowest[i] < StandingHeight - 0.2f || onIt[i]->falls() > 0)
            << onIt[i]->gameObject().name();

    EXPECT_TRUE(workload.platformRemoved());
    EXPECT_FALSE(workload.context().platforms[arena::Layout::RemovedPlatform]);
    EXPECT_NE(engine::NavMesh::Version(), meshBefore);
    EXPECT_GT(workload.counters().replans, 0);
    // The rebuilt mesh has no ground where the platform was, and still has it on the next one.
    engine::NavMeshHit hit;
    // Angle 0 on the ring is the removed platform and 45 degrees its neighbour. The search
    // distance of 1 has to be too short to reach other ground from the first point.
    EXPECT_FALSE(engine::NavMesh::SamplePosition(
        arena::RingPoint(arena::Layout::PlatformRingRadius, 0.f, Top), hit, 1.f, engine::NavMesh::AllAreas));
    EXPECT_TRUE(engine::NavMesh::SamplePosition(
        arena::RingPoint(arena::Layout::PlatformRingRadius, 45.f, Top), hit, 1.f, engine::NavMesh::AllAreas));
}

TEST(FrameStatistics, MeanNearestRankP99AndMedian) {
    std::vector<double> frames;
    // Filled from 100 ms down to 1 ms, so a percentile taken without sorting would come out wrong.
    for (int i = 100; i >= 1; --i)
        frames.push_back(i / 1000.0);
    const arena::FrameStatistics stats = arena::Summarise(frames);
    EXPECT_NEAR(stats.totalSeconds, 5.05, 1e-9);
    EXPECT_NEAR(stats.meanMs, 50.5, 1e-9);
    // Nearest rank: 0.99 of 100 values is rank 99, and the 99th smallest is 99 ms, with no
    // interpolation towards 100.
    EXPECT_NEAR(stats.p99Ms, 99.0, 1e-9);

    const arena::FrameStatistics one = arena::Summarise({0.004});
    EXPECT_NEAR(one.p99Ms, 4.0, 1e-9);
    // No frames give zero rather than a division by zero or a read past the end.
    EXPECT_EQ(arena::Summarise({}).p99Ms, 0.0);

    EXPECT_EQ(arena::Median({3.0, 1.0, 2.0}), 2.0);
    // With an even count the two middle values, 2 and 3, are averaged.
    EXPECT_EQ(arena::Median({4.0, 1.0, 3.0, 2.0}), 2.5);
    EXPECT_EQ(arena::Median({}), 0.0);
}

} // namespace
