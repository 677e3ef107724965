#include "tests/engine/navigation/NavigationScene.h"

#include "engine/core/Destroy.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace engine;
using navigationtest::Platform;
using navigationtest::RingArena;

namespace {

constexpr int PlatformLayer = 8;
constexpr int CharacterLayer = 11;
constexpr float Step = 0.02f; // one frame is one physics step

class NavMeshSurfaceTest : public navigationtest::NavigationTest {
protected:
    /// A static box collider whose top face is at `p.center`.
    static BoxCollider* PlatformBox(const Platform& p, int layer = PlatformLayer,
                                    const std::string& name = "Platform") {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(p.center - Vector3(0.f, p.size.y / 2.f, 0.f));
        o->transform().SetRotation(AngleAxis(p.yawDegrees, Vec3::up));
        o->SetLayer(layer);
        o->SetTag("Ground");
        auto* box = o->AddComponent<BoxCollider>();
        box->size = p.size;
        return box;
    }

    static std::vector<BoxCollider*> Arena() {
        std::vector<BoxCollider*> boxes;
        for (const Platform& p : RingArena())
            boxes.push_back(PlatformBox(p));
        return boxes;
    }

    static NavMeshSurface* Surface() {
        auto* surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
        surface->layerMask = 1 << PlatformLayer;
        return surface;
    }

    /// An upright character (capsule on its feet, rotation frozen) with an agent, standing at `feet`.
    static NavMeshAgent* Character(const std::string& name, const Vector3& feet) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        o->transform().SetPosition(feet);
        o->SetLayer(CharacterLayer);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->center = {0.f, 1.f, 0.f};
        auto* body = o->AddComponent<Rigidbody>();
        body->constraints = RigidbodyConstraints::FreezeRotation;
        auto* agent = o->AddComponent<NavMeshAgent>();
        o->SetActive(true);
        return agent;
    }

    static Rigidbody* Body(NavMeshAgent* agent) { return agent->GetComponent<Rigidbody>(); }
    static float Height(NavMeshAgent* agent) { return agent->transform().position().y; }
};

TEST_F(NavMeshSurfaceTest, CollectsEnabledSolidCollidersOnItsLayersOnly) {
    struct Case {
        const char* what;
        Vector3 at;
        bool walkable;
        void (*prepare)(BoxCollider&);
    };
    const Case cases[] = {
        {"plain platform", {0.f, 0.f, 0.f}, true, [](BoxCollider&) {}},
        {"other layer",
         {10.f, 0.f, 0.f},
         false,
         [](BoxCollider& b) { b.gameObject().SetLayer(CharacterLayer); }},
        {"trigger", {20.f, 0.f, 0.f}, false, [](BoxCollider& b) { b.SetIsTrigger(true); }},
        {"disabled collider", {30.f, 0.f, 0.f}, false, [](BoxCollider& b) { b.SetEnabled(false); }},
        {"inactive object", {40.f, 0.f, 0.f}, false, [](BoxCollider& b) { b.gameObject().SetActive(false); }},
        {"scaled by its object",
         {50.f, 0.f, 0.f},
         true,
         [](BoxCollider& b) {
             b.transform().SetLocalScale({2.f, 1.f, 2.f});
         }},
    };
    for (const Case& c : cases)
        c.prepare(*PlatformBox({c.at, {3.f, 0.5f, 3.f}}, PlatformLayer, c.what));
    NavMeshSurface* surface = Surface();

    ASSERT_TRUE(surface->BuildNavMesh());
    for (const Case& c : cases)
        EXPECT_EQ(OnMesh(c.at), c.walkable) << c.what;
    // The scaled box is 6 m wide: walkable 2.5 m out, where a 3 m box would not be.
    EXPECT_TRUE(OnMesh({52.4f, 0.f, 0.f}));
}

TEST_F(NavMeshSurfaceTest, AnAgentHoldsItsBodyKinematicOnlyWhileOnTheMesh) {
    Arena();
    ASSERT_TRUE(Surface()->BuildNavMesh());
    NavMeshAgent* agent = Character("Bot", {0.2f, 0.f, 0.3f});
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(Body(agent)->isKinematic);

    // Walking: the body goes where the agent goes, and gravity has no say.
    ASSERT_TRUE(agent->SetDestination({-0.8f, 0.f, -0.8f}));
    Frames(60, Step);
    EXPECT_LT(glm::distance(agent->transform().position(), Vector3(-0.8f, 0.f, -0.8f)), 0.15f);
    EXPECT_LT(glm::distance(Body(agent)->position(), agent->transform().position()), 1e-3f);

    // Switched off (a jump): dynamic, and an impulse takes it up and back down onto the platform.
    agent->SetEnabled(false);
    EXPECT_FALSE(Body(agent)->isKinematic);
    Body(agent)->AddForce({0.f, 5.f, 0.f}, ForceMode::Impulse);
    Frames(10, Step);
    EXPECT_GT(Height(agent), 0.5f);
    Frames(100, Step);
    EXPECT_NEAR(Height(agent), 0.f, 0.05f);

    // Landed and switched on again: snapped onto the mesh and held.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(Body(agent)->isKinematic);
}

TEST_F(NavMeshSurfaceTest, AfterAPlatformSinksItsAgentIsOffTheMeshAndItsBodyFalls) {
    std::vector<BoxCollider*> platforms = Arena();
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    const Vector3 sinking = RingArena()[2].center;
    NavMeshAgent* stranded = Character("Stranded", sinking);
    NavMeshAgent* safe = Character("Safe", {0.f, 0.f, 0.f});
    NavMeshAgent* rider = Character("Rider", sinking + Vector3(0.5f, 0.f, 0.f));
    Frames(5, Step);
    ASSERT_TRUE(stranded->isOnNavMesh());

    // The platform's collider goes; the ground check of the game switches one agent off at once.
    platforms[2]->SetEnabled(false);
    stranded->SetEnabled(false);
    Frames(25, Step);
    EXPECT_LT(Height(stranded), -0.5f);

    // Half a second later the platform is gone and the mesh is built again.
    platforms[2]->gameObject().SetActive(false);
    ASSERT_TRUE(surface->BuildNavMesh());
    // The agent still switched on finds no ground under it: off the mesh, and its body falls too.
    EXPECT_FALSE(rider->isOnNavMesh());
    EXPECT_FALSE(Body(rider)->isKinematic);
    const float riderBefore = Height(rider);
    Frames(25, Step);
    EXPECT_LT(Height(rider), riderBefore - 0.5f);
    EXPECT_LT(Height(stranded), -1.5f);
    // Switching the fallen agent on again does not pull it back up to a platform.
    stranded->SetEnabled(true);
    EXPECT_FALSE(stranded->isOnNavMesh());

    // Everyone else carries on.
    EXPECT_TRUE(safe->isOnNavMesh());
    EXPECT_TRUE(Body(safe)->isKinematic);
    ASSERT_TRUE(safe->SetDestination({0.8f, 0.f, 0.8f}));
    Frames(50, Step);
    EXPECT_LT(glm::distance(safe->transform().position(), Vector3(0.8f, 0.f, 0.8f)), 0.15f);
}

TEST_F(NavMeshSurfaceTest, TheMeshGoesWithItsSurface) {
    Arena();
    NavMeshSurface* surface = Surface();
    NavMeshSurface* other = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Character("Bot", {0.f, 0.f, 0.f});

    other->RemoveData(); // not the one that built it
    EXPECT_TRUE(NavMesh::hasNavMesh());
    DestroyImmediate(&surface->gameObject());
    EXPECT_FALSE(NavMesh::hasNavMesh());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(Body(agent)->isKinematic);
}

TEST_F(NavMeshSurfaceTest, NoWalkableColliderGivesAnEmptyMeshAndAWarning) {
    PlatformBox({{0.f, 0.f, 0.f}}, CharacterLayer);
    ASSERT_TRUE(Surface()->BuildNavMesh());
    EXPECT_FALSE(NavMesh::hasNavMesh());
    EXPECT_EQ(log.Count("no walkable area among 0 colliders", spdlog::level::warn), 1);
}

TEST_F(NavMeshSurfaceTest, DesignerFieldsAreRegistered) {
    const TypeInfo* type = TypeRegistry::Find("NavMeshSurface");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"layerMask", "agentRadius", "agentHeight", "agentClimb", "agentSlope",
                              "cellSize", "cellHeight", "minRegionArea"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
}

} // namespace
