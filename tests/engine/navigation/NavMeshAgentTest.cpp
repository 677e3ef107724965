/*
 * Navigation mesh agents are run through fixed frames on small platform arenas, and their reports
 * and positions are compared with geometry worked out by hand. The mesh is built before an agent
 * is created, because enabling the agent is what places it on the mesh. A destination is then
 * requested and frames are stepped until the agent arrives or a frame limit runs out. Walks are
 * checked within small tolerances, while agents that must stay put are mostly compared exactly.
 */
#include "tests/engine/navigation/NavigationScene.h"

#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;
using navigationtest::Platform;
using navigationtest::RingArena;

namespace {

// The helpers are static, so they can be passed on as plain functions, as Arrived is to
// std::all_of.
class NavMeshAgentTest : public navigationtest::NavigationTest {
protected:
    // Sixty steps make one simulated second, so a limit of 10 * 60 frames means ten seconds.
    static constexpr float Dt = 1.f / 60.f;

    /// One flat 12 x 12 floor around the origin.
    static bool BuildPlaza() { return Build({{{0.f, 0.f, 0.f}, {12.f, 0.5f, 12.f}}}); }

    static Vector3 Position(const NavMeshAgent* agent) { return agent->transform().position(); }

    // Height is left out, so a base offset does not count as distance: (0, 1, 0) and (3, 0, 4) are
    // 5 apart.
    static float Flat(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }

    /// A uniformly drawn point of a uniformly drawn mesh triangle.
    static Vector3 RandomMeshPoint() {
        // The mesh must hold at least one triangle. Triangles are drawn by index and not by area,
        // so small ones receive as many points as large ones.
        const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
        const int t = Random::Range(0, static_cast<int>(mesh.indices.size() / 3));
        float u = Random::value(), v = Random::value();
        // u and v span a parallelogram, and the half beyond the diagonal is mirrored back into the
        // triangle: (0.8, 0.7) becomes (0.2, 0.3). Without this, points could fall outside the
        // mesh.
        if (u + v > 1.f) u = 1.f - u, v = 1.f - v;
        const Vector3& a = mesh.vertices[mesh.indices[t * 3]];
        const Vector3& b = mesh.vertices[mesh.indices[t * 3 + 1]];
        const Vector3& c = mesh.vertices[mesh.indices[t * 3 + 2]];
        return a + (b - a) * u + (c - a) * v;
    }

    // Pending has to be ruled out, since the distance is then just the straight line to the
    // target. An agent without a path reports 0 and so counts as arrived too, which is why callers
    // also check where it stands.
    static bool Arrived(const NavMeshAgent* agent) {
        return !agent->pathPending() && agent->remainingDistance() < 0.1f;
    }
};

TEST_F(NavMeshAgentTest, AgentsReachRandomDestinationsWithoutLeavingTheMesh) {
    ASSERT_TRUE(Build(navigationtest::BridgeArena()));
    std::vector<NavMeshAgent*> agents = {Agent("A", {-6.f, 0.f, -2.f}), Agent("B", {6.f, 0.f, 2.f}),
                                         Agent("C", {-5.f, 0.f, 2.f})};
    for (NavMeshAgent* agent : agents)
        ASSERT_TRUE(agent->isOnNavMesh());

    for (int round = 0; round < 6; ++round) {
        // Targets at least two agent widths apart, so that no two agents compete for one spot.
        std::vector<Vector3> targets;
        while (targets.size() < agents.size()) {
            const Vector3 t = RandomMeshPoint();
            // all_of is true for an empty list, so the first point is taken as it comes; later
            // ones are drawn again until they clear every earlier target by more than 2 m.
            if (std::all_of(targets.begin(), targets.end(),
                            [&](const Vector3& o) { return Flat(o, t) > 2.f; }))
                targets.push_back(t);
        }
        for (std::size_t i = 0; i < agents.size(); ++i)
            ASSERT_TRUE(agents[i]->SetDestination(targets[i]));

        int frames = 0;
        bool allArrived = false;
        while (!allArrived && frames < 20 * 60) {
            Frames(1, Dt);
            ++frames;
            // Set afresh each frame, so all agents have to be at their goals in the same frame.
            allArrived = true;
            for (NavMeshAgent* agent : agents) {
                ASSERT_TRUE(agent->isOnNavMesh()) << agent->name() << " round " << round;
                ASSERT_TRUE(OnMesh(Position(agent))) << agent->name() << " round " << round;
                allArrived = allArrived && Arrived(agent);
            }
        }
        ASSERT_TRUE(allArrived) << "round " << round;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            EXPECT_LT(Flat(Position(agents[i]), targets[i]), 0.15f)
                << agents[i]->name() << " round " << round;
            EXPECT_EQ(agents[i]->pathStatus(), NavMeshPathStatus::PathComplete);
        }
    }
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongEdgesAndNeverLeavesTheMesh) {
    ASSERT_TRUE(Build(RingArena())); // the centre platform is walkable over [-1, 1]²
    struct Case {
        Vector3 direction;
        Vector3 restsAt;
    };
    // The fourth case shows the slide: heading mostly west, the agent meets the edge at x = -1
    // first, then the leftover 0.3 part carries it along that edge to the corner at z = 1.
    const Case cases[] = {
        {{1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}},   {{0.f, 0.f, -1.f}, {0.f, 0.f, -1.f}},
        {{1.f, 0.f, 1.f}, {1.f, 0.f, 1.f}},   {{-1.f, 0.f, 0.3f}, {-1.f, 0.f, 1.f}},
        {{0.f, -0.5f, 1.f}, {0.f, 0.f, 1.f}}, // a tilted camera axis: the vertical part goes nowhere
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = Agent("Walker", {0.f, 0.f, 0.f});
        ASSERT_TRUE(agent->isOnNavMesh());
        // At 3.5 m/s a step is about 0.058 m, and 150 steps add up to 8.75 m, far more than the
        // way to the edge. Normalizing keeps that length the same for diagonal directions.
        const Vector3 step = Normalized(c.direction) * 3.5f * Dt;
        for (int i = 0; i < 150; ++i) {
            agent->Move(step);
            // Move takes effect at once, so the position is read before the frame is run.
            const Vector3 p = Position(agent);
            ASSERT_TRUE(OnMesh(p)) << "frame " << i;
            ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 1.15f) << "frame " << i;
            Frames(1, Dt);
        }
        EXPECT_LT(Flat(Position(agent), c.restsAt), 0.2f) << c.direction.x << ", " << c.direction.z;
        // One huge move is no different: it stops at the edge too.
        agent->Move(Vector3(-100.f, 0.f, 0.f));
        EXPECT_TRUE(OnMesh(Position(agent)));
        EXPECT_NEAR(Position(agent).x, -1.f, 0.15f);
        DestroyImmediate(&agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, AgentsOnACollisionCourseAvoidEachOther) {
    struct Case {
        ObstacleAvoidance avoidance;
        bool keepApart;
    };
    // The two agents swap places along one line, so their paths meet head-on. The case without
    // avoidance is the control: it must bring them within 0.3 m, which shows that the course does
    // collide.
    for (const Case c : {Case{ObstacleAvoidance::High, true}, Case{ObstacleAvoidance::Low, true},
                         Case{ObstacleAvoidance::None, false}}) {
        ASSERT_TRUE(BuildPlaza());
        NavMeshAgent* west = Agent("West", {-4.f, 0.f, 0.f}, c.avoidance);
        NavMeshAgent* east = Agent("East", {4.f, 0.f, 0.f}, c.avoidance);
        ASSERT_TRUE(west->SetDestination({4.f, 0.f, 0.f}));
        ASSERT_TRUE(east->SetDestination({-4.f, 0.f, 0.f}));
        float closest = 1e9f;
        RunUntil(
            [&] {
                // The condition also does the measuring, and samples before it answers so that the
                // last frame counts too.
                closest = std::min(closest, Flat(Position(west), Position(east)));
                return Arrived(west) && Arrived(east);
            },
            10 * 60);
        // Two radii of 0.5: touching at 1 m.
        if (c.keepApart)
            EXPECT_GT(closest, 0.9f) << static_cast<int>(c.avoidance);
        else
            EXPECT_LT(closest, 0.3f);
        EXPECT_LT(Flat(Position(west), {4.f, 0.f, 0.f}), 0.15f);
        EXPECT_LT(Flat(Position(east), {-4.f, 0.f, 0.f}), 0.15f);
        DestroyImmediate(&west->gameObject());
        DestroyImmediate(&east->gameObject());
    }
}

TEST_F(NavMeshAgentTest, EnablingPlacesTheAgentOnlyWhenTheMeshIsClose) {
    ASSERT_TRUE(Build(RingArena()));
    struct Case {
        const char* what;
        Vector3 feet;
        float baseOffset;
        bool placed;
        Vector3 snappedTo;
    };
    // The last two are out of reach: one is 2 m up, the other at z = 2.4 lies 1.4 m from the
    // centre platform's eroded edge at 1 and 1.6 m from the ring platform's at 4. The raised pivot
    // is accepted because its base offset of 1 puts the feet at height 0.
    const Case cases[] = {
        {"just above", {0.3f, 0.3f, 0.2f}, 0.f, true, {0.3f, 0.f, 0.2f}},
        {"beyond the eroded edge", {1.3f, 0.f, 0.f}, 0.f, true, {1.f, 0.f, 0.f}},
        {"pivot a metre up", {0.3f, 1.f, 0.2f}, 1.f, true, {0.3f, 1.f, 0.2f}},
        {"high above", {0.f, 2.f, 0.f}, 0.f, false, {0.f, 2.f, 0.f}},
        {"over the water", {0.f, 0.f, 2.4f}, 0.f, false, {0.f, 0.f, 2.4f}},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.what);
        // Kept inactive while it is set up, so that position and base offset are in place when
        // activation enables the agent and it looks for the mesh.
        o->SetActive(false);
        o->transform().SetPosition(c.feet);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->baseOffset = c.baseOffset;
        // Cleared just before activation, so the count below belongs to this case alone.
        log.Clear();
        o->SetActive(true);
        EXPECT_EQ(agent->isOnNavMesh(), c.placed) << c.what;
        EXPECT_NEAR(Position(agent).x, c.snappedTo.x, 0.15f) << c.what;
        EXPECT_NEAR(Position(agent).y, c.snappedTo.y, 0.1f) << c.what;
        EXPECT_NEAR(Position(agent).z, c.snappedTo.z, 0.15f) << c.what;
        EXPECT_EQ(log.Count("not close enough to the navigation mesh", spdlog::level::warn), c.placed ? 0 : 1)
            << c.what;
        // Off the mesh nothing moves it.
        Frames(10, Dt);
        if (!c.placed) {
            EXPECT_EQ(Position(agent), c.feet) << c.what;
        }
        DestroyImmediate(o);
    }
}

TEST_F(NavMeshAgentTest, ADisabledAgentDoesNothing) {
    ASSERT_TRUE(BuildPlaza());
    NavMeshAgent* agent = Agent("Idle", {0.f, 0.f, 0.f});
    ASSERT_TRUE(agent->SetDestination({4.f, 0.f, 0.f}));
    // Ten frames get the agent moving, so disabling has a real path and velocity to clear.
    Frames(10, Dt);
    agent->SetEnabled(false);
    const Vector3 where = Position(agent);

    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_EQ(agent->velocity(), Vec3::zero);
    EXPECT_FALSE(agent->SetDestination({-4.f, 0.f, 0.f}));
    EXPECT_EQ(log.Count("SetDestination needs an enabled agent", spdlog::level::warn), 1);
    agent->Move({1.f, 0.f, 0.f});
    EXPECT_FALSE(agent->Warp({2.f, 0.f, 2.f}));
    Frames(30, Dt);
    EXPECT_EQ(Position(agent), where);

    // Back on: placed where it stands, with no destination left over.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    Frames(30, Dt);
    // Half a second of walking to the old goal would cover far more than 5 cm, so a destination
    // that survived would show here.
    EXPECT_LT(Flat(Position(agent), where), 0.05f);
}

TEST_F(NavMeshAgentTest, NonFiniteRequestsChangeNothing) {
    ASSERT_TRUE(BuildPlaza());
    NavMeshAgent* agent = Agent("Walker", {1.f, 0.f, 1.f});
    const Vector3 where = Position(agent);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Move returns nothing, so its refusal shows in the position below. A NaN that got through
    // would fail that comparison, since NaN equals nothing.
    agent->Move({nan, 0.f, 0.f});
    agent->Move({0.f, 0.f, std::numeric_limits<float>::infinity()});
    EXPECT_FALSE(agent->SetDestination({nan, 0.f, 0.f}));
    EXPECT_FALSE(agent->Warp({0.f, nan, 0.f}));
    Frames(5, Dt);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(Position(agent), where);
}

TEST_F(NavMeshAgentTest, AStoppedAgentKeepsItsPathAndResumes) {
    ASSERT_TRUE(BuildPlaza());
    NavMeshAgent* agent = Agent("Walker", {-4.f, 0.f, 0.f});
    ASSERT_TRUE(agent->SetDestination({4.f, 0.f, 0.f}));
    Frames(30, Dt);
    agent->isStopped = true;
    Frames(60, Dt); // time to brake
    // Sampled after a second of braking; the drift over the next half second is what must stay
    // under 1 cm.
    const Vector3 stoppedAt = Position(agent);
    Frames(30, Dt);

    EXPECT_LT(Flat(Position(agent), stoppedAt), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 1.f);

    agent->isStopped = false;
    RunUntil([&] { return Arrived(agent); }, 10 * 60);
    EXPECT_LT(Flat(Position(agent), {4.f, 0.f, 0.f}), 0.15f);
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsTheRoute) {
    ASSERT_TRUE(Build(navigationtest::BridgeArena()));
    NavMeshAgent* agent = Agent("Walker", {-6.5f, 0.f, -2.3f});
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_EQ(agent->steeringTarget(), Position(agent));

    // Asked: pending, the straight distance.
    const Vector3 target(-2.5f, 0.f, -2.3f); // just behind the wall
    ASSERT_TRUE(agent->SetDestination(target));
    // The request is only queued here; the path is worked out in the next frame.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 4.f, 0.05f);

    // Planned: around the wall's north end, longer than the straight line.
    Frames(1, Dt);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The wall covers x -4.2 to -3.8 and z -3 to -1, so it reaches the platform's south edge and
    // the way round is north. Keeping 0.5 m clear, the route is about 2.5 + 1.4 + 2.0 = 5.9 m
    // instead of 4.
    EXPECT_GT(agent->remainingDistance(), 5.5f);
    EXPECT_GT(agent->steeringTarget().z, -1.f); // the first corner is the wall's end

    // Walking: it only shrinks, and ends below the arrival threshold.
    float last = agent->remainingDistance();
    RunUntil(
        [&] {
            EXPECT_LE(agent->remainingDistance(), last + 0.05f);
            last = agent->remainingDistance();
            return Arrived(agent);
        },
        10 * 60);
    EXPECT_LT(agent->remainingDistance(), 0.1f);
    EXPECT_LT(Flat(Position(agent), target), 0.15f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheRouteEarly) {
    for (const float stopping : {0.f, 2.f}) {
        ASSERT_TRUE(BuildPlaza());
        NavMeshAgent* agent = Agent("Walker", {-4.f, 0.f, 0.f});
        agent->stoppingDistance = stopping;
        ASSERT_TRUE(agent->SetDestination({4.f, 0.f, 0.f}));
        // Waits for the path to be dropped, which ends the route at either stopping distance.
        // Pending is tested too, because a request not planned yet may have no path and would end
        // the wait at once.
        RunUntil([&] { return !agent->pathPending() && !agent->hasPath(); }, 10 * 60);
        Frames(60, Dt); // braking
        const float left = Flat(Position(agent), {4.f, 0.f, 0.f});
        // For 2 this allows 1.85 to 2.15 m; for 0 the lower bound is negative and the upper one
        // does the work.
        EXPECT_GE(left, stopping - 0.15f) << stopping;
        EXPECT_LE(left, stopping + 0.15f) << stopping;
        DestroyImmediate(&agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationEndsAtTheClosestReachablePoint) {
    const std::vector<Platform> arena = RingArena();
    ASSERT_TRUE(Build(arena));
    NavMeshAgent* agent = Agent("Stranded", arena[0].center);

    // Another island: walks to its own island's edge nearest the target, then reports arrival.
    ASSERT_TRUE(agent->SetDestination(arena[4].center));
    Frames(2, Dt);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    const int frames = RunUntil([&] { return Arrived(agent); }, 10 * 60);
    // RunUntil gives back the frames it used, so a count at the limit would mean that the agent
    // did not arrive.
    EXPECT_LT(frames, 10 * 60);
    EXPECT_TRUE(arena[0].Covers(Position(agent)));
    EXPECT_NEAR(glm::length(Position(agent)), 4.f, 0.2f); // the inner edge, eroded: radius 3.5 + 0.5

    // Far out over the water there is no mesh to aim at.
    EXPECT_FALSE(agent->SetDestination({0.f, 0.f, 30.f}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
}

TEST_F(NavMeshAgentTest, AfterARebuildAgentsStayWhereTheirGroundRemains) {
    std::vector<Platform> arena = RingArena();
    ASSERT_TRUE(Build(arena));
    NavMeshAgent* stranded = Agent("Stranded", arena[2].center);
    NavMeshAgent* walker = Agent("Walker", {-0.8f, 0.f, -0.8f});
    ASSERT_TRUE(stranded->isOnNavMesh());
    ASSERT_TRUE(walker->SetDestination({0.8f, 0.f, 0.8f}));
    Frames(10, Dt);
    const Vector3 strandedAt = Position(stranded);

    // Platform 2 sinks; the mesh is built again without it.
    arena.erase(arena.begin() + 2);
    ASSERT_TRUE(Build(arena));

    // Checked before another frame runs: the rebuild itself has to take the agent off the mesh and
    // clear its velocity.
    EXPECT_FALSE(stranded->isOnNavMesh());
    EXPECT_EQ(stranded->velocity(), Vec3::zero);
    Frames(30, Dt);
    EXPECT_EQ(Position(stranded), strandedAt); // not snapped to a platform nearby
    EXPECT_TRUE(walker->isOnNavMesh());
    // No new SetDestination is given, so the walker's destination must outlive the rebuild.
    RunUntil([&] { return Arrived(walker); }, 5 * 60);
    EXPECT_LT(Flat(Position(walker), {0.8f, 0.f, 0.8f}), 0.15f);

    // The mesh gone altogether: nobody is on it.
    NavMesh::RemoveAllNavMeshData();
    EXPECT_FALSE(walker->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, TheObjectTurnsTowardsItsTravelUnlessTold) {
    for (const bool turn : {true, false}) {
        ASSERT_TRUE(BuildPlaza());
        NavMeshAgent* agent = Agent("Walker", {0.f, 0.f, -4.f});
        agent->updateRotation = turn;
        ASSERT_TRUE(agent->SetDestination({4.f, 0.f, -4.f})); // along +x; it starts facing +z
        Frames(90, Dt);
        const Vector3 forward = agent->transform().forward();
        if (turn)
            EXPECT_GT(forward.x, 0.99f);
        else
            EXPECT_GT(forward.z, 0.999f);
        // Turning is about the vertical axis, so the object does not tip forward or back.
        EXPECT_NEAR(forward.y, 0.f, 1e-4f);
        DestroyImmediate(&agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionOnlyTheSimulationMoves) {
    ASSERT_TRUE(BuildPlaza());
    NavMeshAgent* agent = Agent("Ghost", {-4.f, 0.f, 0.f});
    agent->updatePosition = false;
    agent->baseOffset = 1.f;
    const Vector3 placed = Position(agent);
    ASSERT_TRUE(agent->SetDestination({4.f, 0.f, 0.f}));
    Frames(60, Dt);
    EXPECT_EQ(Position(agent), placed);
    EXPECT_GT(agent->nextPosition().x, -2.f);
    // Mesh height 0 plus the base offset of 1: the simulated position includes the offset even
    // though the transform does not move.
    EXPECT_NEAR(agent->nextPosition().y, 1.f, 0.1f);
    EXPECT_GT(agent->velocity().x, 1.f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformOrWarpingPlacesTheAgentAgain) {
    const std::vector<Platform> arena = RingArena();
    ASSERT_TRUE(Build(arena));
    NavMeshAgent* agent = Agent("Jumper", {0.f, 0.f, 0.f});

    // Warp crosses the gap between islands that walking cannot, and its result is visible without
    // running a frame.
    ASSERT_TRUE(agent->Warp(arena[1].center));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(Position(agent), arena[1].center), 0.05f);
    EXPECT_FALSE(agent->Warp({0.f, 0.f, 2.4f})); // water: nothing changes
    EXPECT_LT(Flat(Position(agent), arena[1].center), 0.05f);

    // Code moves the object: the agent follows to the new spot.
    agent->transform().SetPosition(arena[5].center);
    // The agent is given one frame to notice that the transform was moved from outside.
    Frames(1, Dt);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(Position(agent), arena[5].center), 0.05f);
    // ...or, moved over the water, it is off the mesh.
    agent->transform().SetPosition({0.f, 0.f, 2.4f});
    Frames(1, Dt);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(Position(agent), Vector3(0.f, 0.f, 2.4f));
}

TEST_F(NavMeshAgentTest, TheCrowdGrowsForMoreAndWiderAgents) {
    ASSERT_TRUE(Build({{{0.f, 0.f, 0.f}, {30.f, 0.5f, 30.f}}}));
    std::vector<NavMeshAgent*> agents;
    // Eight columns and five rows, 3 m apart: agent 9 is in column 1 and row 1, at (-9, 0, -9).
    for (int i = 0; i < 40; ++i)
        agents.push_back(Agent("Agent", {-12.f + 3.f * (i % 8), 0.f, -12.f + 3.f * (i / 8)}));
    NavMeshAgent* wide = Agent("Wide", {12.f, 0.f, 12.f});
    // The radius is changed while the agent is off, so that enabling places it again with the
    // wider value.
    wide->SetEnabled(false);
    wide->radius = 1.2f;
    wide->SetEnabled(true);

    for (NavMeshAgent* agent : agents) {
        ASSERT_TRUE(agent->isOnNavMesh());
        // All of them move 1 m the same way, so the goals keep the 3 m spacing.
        ASSERT_TRUE(agent->SetDestination(Position(agent) + Vector3(1.f, 0.f, 0.f)));
    }
    EXPECT_TRUE(wide->isOnNavMesh());
    RunUntil([&] { return std::all_of(agents.begin(), agents.end(), Arrived); }, 5 * 60);
    // The expected x is the start plus that metre, -12 + 1 = -11 for the first column.
    for (int i = 0; i < 40; ++i)
        EXPECT_LT(Flat(Position(agents[i]), {-11.f + 3.f * (i % 8), 0.f, -12.f + 3.f * (i / 8)}), 0.15f) << i;
}

TEST_F(NavMeshAgentTest, EngineResetDropsTheMeshAndTheAgents) {
    ASSERT_TRUE(BuildPlaza());
    Agent("Walker", {0.f, 0.f, 0.f});
    Engine::Reset();
    EXPECT_FALSE(NavMesh::hasNavMesh());
    Frames(5, Dt);

    // A fresh start works as the first did.
    ASSERT_TRUE(BuildPlaza());
    NavMeshAgent* agent = Agent("Walker", {0.f, 0.f, 0.f});
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, DesignerFieldsAreRegisteredAndCloned) {
    const TypeInfo* type = TypeRegistry::Find("NavMeshAgent");
    // The checks below read through this pointer, so a failed lookup ends the test here.
    ASSERT_NE(type, nullptr);
    for (const char* field :
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "baseOffset",
          "updatePosition", "updateRotation", "obstacleAvoidanceType", "areaMask"})
        EXPECT_NE(type->FindField(field), nullptr) << field;

    ASSERT_TRUE(BuildPlaza());
    NavMeshAgent* original = Agent("Original", {0.f, 0.f, 0.f}, ObstacleAvoidance::Medium);
    original->speed = 6.f;
    original->stoppingDistance = 0.5f;
    GameObject* copy = Instantiate(original->gameObject());
    auto* cloned = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->speed, 6.f);
    EXPECT_EQ(cloned->stoppingDistance, 0.5f);
    EXPECT_EQ(cloned->obstacleAvoidanceType, ObstacleAvoidance::Medium);
    // The copy has found its own place on the mesh without further setup.
    EXPECT_TRUE(cloned->isOnNavMesh());
}

} // namespace
