/*
 * Checks that the random points TakeHit picks lie over a platform and on the navigation mesh,
 * across hundreds of seeds. The fixture instantiates the circle arena, runs a frame, requires a
 * mesh to exist and then adds a bare TakeHit to a fresh object. Each pick is judged independently
 * of TakeHit, by a ray against the platform colliders and, while the arena is whole, by a query on
 * the mesh.
 */
#include "match/hits/TakeHit.h"
#include "match/resources/GameResource.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"

#include <glm/geometric.hpp>

using namespace floatfall;

namespace {

// A layer mask, not a layer index: only bit 8 is set, so a ray given it hits nothing but colliders
// on layer 8.
constexpr int PlatformLayer = 1 << 8;

/// The circle arena, whose ring of platforms lies around a ring of water: a point picked between two
/// mesh vertices often crosses that water.
class RevivePointTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& map : GameResource::Instance()->mapDatas)
            if (map->type == MapData::Type::Circle)
                arena = engine::Instantiate(*map->model.Get(), engine::InstantiateDesc{});
        ASSERT_NE(arena, nullptr);
        Frames(1);
        ASSERT_TRUE(engine::NavMesh::hasNavMesh());
        engine::GameObject* character = engine::GameObject::Create("Revived");
        hit = character->AddComponent<TakeHit>();
        // The component is built in code, so its mask is set by hand, to the same value
        // OnAPlatform uses.
        hit->platformLayer.value = PlatformLayer;
    }
    // The ray starts one unit above the point, because one starting on the surface could miss the
    // collider. Its length is unlimited, so a point floating high over a platform passes too;
    // OnTheMesh is what ties down the height.
    static bool OnAPlatform(const engine::Vector3& p) {
        return engine::Physics::Raycast(p + engine::Vec3::up, engine::Vec3::down, engine::Physics::Infinity,
                                        PlatformLayer);
    }
    // The search radius is wider than the accepted distance: a point 0.3 off the mesh is found by
    // the query but still fails the 0.2 limit.
    static bool OnTheMesh(const engine::Vector3& p) {
        engine::NavMeshHit near;
        return engine::NavMesh::SamplePosition(p, near, 0.5f, engine::NavMesh::AllAreas) &&
               glm::length(near.position - p) < 0.2f;
    }

    engine::GameObject* arena = nullptr;
    TakeHit* hit = nullptr;
};

TEST_F(RevivePointTest, ARevivedCharacterStandsOnTheMeshOverAPlatform) {
    for (int seed = 1; seed <= 300; ++seed) {
        // Seeding on each pass lets a failure be replayed from the seed in its message.
        engine::Random::InitState(seed);
        const engine::Vector3 p = hit->GetRandomLocation();
        EXPECT_TRUE(OnAPlatform(p)) << "seed " << seed << " at " << p.x << "," << p.z;
        EXPECT_TRUE(OnTheMesh(p)) << "seed " << seed << " at " << p.x << "," << p.z;
    }
}

TEST_F(RevivePointTest, NeverOnAPlatformThatHasSunk) {
    // As a sinking platform leaves: its collider off, then the mesh rebuilt without it.
    engine::Transform* centre = arena->transform().Find("Platforms/Centre");
    ASSERT_NE(centre, nullptr);
    centre->gameObject().SetActive(false);
    arena->GetComponent<engine::NavMeshSurface>()->BuildNavMesh();
    for (int seed = 1; seed <= 100; ++seed) {
        engine::Random::InitState(seed);
        const engine::Vector3 p = hit->GetRandomLocation();
        // Distance from the world origin in the ground plane, height left out: x 3, z 2 gives
        // about 3.61 and passes, while x 3, z 1 gives about 3.16 and fails.
        EXPECT_GT(glm::length(engine::Vector2(p.x, p.z)), 3.2f) << "seed " << seed;
        EXPECT_TRUE(OnAPlatform(p)) << "seed " << seed;
    }
}

} // namespace
