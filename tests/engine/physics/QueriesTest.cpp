/*
 * Asks rays, sphere casts and overlap tests about small scenes and checks which collider is
 * reported, where and in what order. Many tests never advance time: a query must already see
 * objects that were just created, moved, switched off or removed. Expected distances follow from
 * the platforms, which are 0.5 thick, so the top lies 0.25 above the given centre. Masks and
 * trigger settings decide what a query may see, and a start point inside a collider does not count
 * as a hit on it.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Destroy.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace engine;

namespace {

class Queries : public physicstest::PhysicsTest {
protected:
    static constexpr int PlatformLayer = 8;
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    BoxCollider* Platform(const std::string& name, const Vector3& centre) {
        BoxCollider* box = Box(name, centre, {3.f, 0.5f, 3.f}, "Ground");
        box->gameObject().SetLayer(PlatformLayer);
        return box;
    }
};

TEST_F(Queries, GroundRayFromAboveACharacterHitsThePlatformUntilItGoes) {
    enum class Removal { DisableCollider, DeactivateObject, DestroyObject };
    for (Removal removal : {Removal::DisableCollider, Removal::DeactivateObject, Removal::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(removal));
        // The pass needs a new scene because the previous one lost its platform. The framework has
        // already called SetUp once, so a repeated call must be harmless.
        SetUp();
        BoxCollider* platform = Platform("Platform", {0.f, -0.25f, 0.f});
        Rigidbody* hero = Character("Hero", {0.f, 0.f, 0.f});
        Steps(5);
        const int mask = LayerMask::GetMask("Platform");

        // From 1 unit above the feet (inside the character's own capsule), straight down, unlimited.
        const Vector3 origin = hero->transform().position() + Vec3::up;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, Vec3::down, Unlimited, mask, hit));
        EXPECT_EQ(hit.collider, platform);
        // The platform's centre is at -0.25 and its top at 0, one unit below the origin of the
        // ray. The tolerance allows for the character settling during the five steps.
        EXPECT_NEAR(hit.distance, 1.f, 0.02f);
        EXPECT_NEAR(hit.point.y, 0.f, 0.02f);
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
        EXPECT_EQ(hit.rigidbody, nullptr);
        // Without a Rigidbody the hit carries the collider's own transform; on a compound it is
        // the body's.
        EXPECT_EQ(hit.transform, &platform->transform());

        switch (removal) {
        case Removal::DisableCollider:
            platform->SetEnabled(false);
            break;
        case Removal::DeactivateObject:
            platform->gameObject().SetActive(false);
            break;
        case Removal::DestroyObject:
            Destroy(&platform->gameObject());
            // Destroy needs a frame to take effect. One millisecond is far shorter than the 0.02 s
            // step, so the object goes without giving physics a step to notice.
            Frames(1, 0.001f);
            break;
        }
        // Straight after the change, before any step.
        EXPECT_FALSE(Physics::Raycast(origin, Vec3::down, Unlimited, mask, hit));
        TearDown();
    }
}

TEST_F(Queries, RayFindsTheNearestHitWithinReach) {
    BoxCollider* near = Platform("Near", {0.f, -5.f, 0.f});
    Platform("Far", {0.f, -200.f, 0.f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, {0.f, -3.f, 0.f}, hit)); // direction need not be unit length
    EXPECT_EQ(hit.collider, near);
    // 5 - 0.25 = 4.75 in world units, although the direction given is 3 long: the distance does
    // not scale with the direction's length.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);

    // Too short to reach; then past the first one only with the far one left.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::down, 4.f, Physics::AllLayers));
    // The same ray then finds the platform behind: 200 - 0.25 = 199.75.
    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::down, hit));
    EXPECT_NEAR(hit.distance, 199.75f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::up, hit));
    // A zero direction, and the negative reach below, count as a miss.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::zero, hit));
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::down, -1.f, Physics::AllLayers));
}

TEST_F(Queries, LayerMaskAndTriggersFilterHits) {
    Platform("Platform", {0.f, -5.f, 0.f});
    BoxCollider* other = Box("Other", {0.f, -3.f, 0.f}, {3.f, 0.5f, 3.f});
    other->gameObject().SetLayer(3);
    BoxCollider* zone = Box("Zone", {0.f, -1.f, 0.f}, {3.f, 0.5f, 3.f});
    zone->isTrigger = true;
    BoxCollider* ignored = Box("Ignored", {0.f, -2.f, 0.f}, {3.f, 0.5f, 3.f});
    ignored->gameObject().SetLayer(2); // "Ignore Raycast"

    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;
    };
    // From the top the ray meets Zone, Ignored, Other and Platform. The first case skips Zone as a
    // trigger and Ignored because layer 2 is outside the default mask, leaving Other; the second
    // lets triggers in and stops at Zone.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Other"},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "Zone"},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Ignored"},
        {1 << PlatformLayer, QueryTriggerInteraction::Collide, "Platform"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::down, Unlimited, c.mask, hit, c.triggers))
            << c.expected;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    }
    // Changes what queries do when no trigger mode is passed, so the plain ray now stops at Zone
    // where it went through before.
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::down, hit));
    EXPECT_EQ(hit.collider, zone);
}

TEST_F(Queries, RaySeesTransformsMovedSinceTheLastStep) {
    BoxCollider* platform = Platform("Platform", {0.f, -1.f, 0.f});
    Steps(1);
    // No step follows, so the query itself has to pick up the new position; the old place must
    // already be empty.
    platform->transform().SetPosition({10.f, -1.f, 0.f});
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::down));
    EXPECT_TRUE(Physics::Raycast({10.f, 0.f, 0.f}, Vec3::down));
}

TEST_F(Queries, RayHitsTheRightPartOfACompound) {
    GameObject* group = GameObject::Create("Group");
    group->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* left = GameObject::Create("Left", &group->transform());
    left->transform().SetLocalPosition({-1.f, 0.f, 0.f});
    left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("Right", &group->transform());
    right->transform().SetLocalPosition({1.f, 0.f, 0.f});
    right->AddComponent<BoxCollider>();
    // The two parts share one body but not a layer, so filtering has to look at the part that was
    // hit and not at the body as a whole.
    right->SetLayer(5);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.f, 5.f, 0.f}, Vec3::down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Right");
    // The collider names the part, while transform and rigidbody refer to the object with the
    // Rigidbody.
    EXPECT_EQ(hit.transform, &group->transform());
    EXPECT_EQ(hit.rigidbody, group->GetComponent<Rigidbody>());
    // A mask without the right part's layer sees through it, even though the left part's passes.
    EXPECT_FALSE(Physics::Raycast({1.f, 5.f, 0.f}, Vec3::down, hit, Unlimited, 1 << 0));
    ASSERT_TRUE(Physics::Raycast({-1.f, 5.f, 0.f}, Vec3::down, hit, Unlimited, 1 << 0));
    EXPECT_EQ(hit.collider->gameObject().name(), "Left");
}

TEST_F(Queries, RaycastAllListsEveryHitNearestFirst) {
    // Created out of order, so a list in order of creation would fail.
    Platform("C", {0.f, -6.f, 0.f});
    Platform("A", {0.f, -2.f, 0.f});
    Platform("B", {0.f, -4.f, 0.f});
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Vec3::zero, Vec3::down);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "A");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "B");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "C");
    EXPECT_NEAR(hits[1].distance, 3.75f, 1e-3f);
    EXPECT_NEAR(hits[1].point.y, -3.75f, 1e-3f);
}

TEST_F(Queries, OverlapSphereFindsEachTouchingColliderOnce) {
    Platform("Under", {0.f, -0.5f, 0.f});
    Rigidbody* hero = Character("Hero", {0.f, -0.25f, 0.f});
    Box("Far", {10.f, 0.f, 0.f}, Vec3::one);
    auto* zone = Box("Zone", {0.f, 0.f, 1.f}, Vec3::one);
    zone->isTrigger = true;

    // Sorted because the order of overlap results is not part of the check. Repeats are kept, so a
    // collider reported twice would make the lists differ.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3::zero, 1.f)), (std::vector<std::string>{"Hero", "Under"}));
    EXPECT_EQ(
        names(Physics::OverlapSphere(Vec3::zero, 1.f, Physics::AllLayers, QueryTriggerInteraction::Collide)),
        (std::vector<std::string>{"Hero", "Under", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3::zero, 1.f, 1 << 11)), std::vector<std::string>{"Hero"});
    EXPECT_EQ(names(Physics::OverlapBox({10.f, 0.f, 0.f}, {0.2f, 0.2f, 0.2f})),
              std::vector<std::string>{"Far"});
    // The box's top is at y = 0.5. A sphere of 0.6 around y = 1 reaches down to 0.4 and touches;
    // around y = 2 it stops at 1.4 and misses.
    EXPECT_TRUE(Physics::CheckSphere({10.f, 1.f, 0.f}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({10.f, 2.f, 0.f}, 0.6f));
    // The point lies inside Hero's capsule, yet a radius of zero finds nothing.
    EXPECT_TRUE(Physics::OverlapSphere(Vec3::zero, 0.f).empty());
    (void)hero;
}

TEST_F(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
    Platform("Floor", {0.f, -5.f, 0.f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vec3::zero, 0.5f, Vec3::down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    // The distance is how far the sphere's centre travels: 5 - 0.25 - 0.5 = 4.25. The point is on
    // the surface touched, at -4.75.
    EXPECT_NEAR(hit.distance, 4.25f, 0.05f);
    EXPECT_NEAR(hit.point.y, -4.75f, 0.05f);
    // The sphere reaches from x = 4.5 to 5.5, beyond the platform's edge at 1.5.
    EXPECT_FALSE(Physics::SphereCast({5.f, 0.f, 0.f}, 0.5f, Vec3::down, hit));
}

} // namespace

namespace {

TEST_F(Queries, RayStartingInsideAColliderPassesOutOfIt) {
    Box("Crate", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    Rigidbody* hero = Character("Hero", {5.f, 0.f, 0.f});
    // Set 20 units along z so that a ray straight down from the crate cannot meet it.
    Platform("Floor", {0.f, -5.f, 20.f});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::down, hit, Unlimited, Physics::AllLayers));
    // Out of the crate and on to what lies beyond it.
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, -5.f, 20.f}, hit, Unlimited, Physics::AllLayers));
    // The ray starts in the crate and aims at the floor's centre; the crate is passed over but
    // does not block what lies behind it.
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    // The mask holds just the hero's own layer, so a hit could come only from the capsule around
    // the start point.
    EXPECT_FALSE(Physics::Raycast(hero->transform().position() + Vec3::up, Vec3::down, hit, Unlimited,
                                  1 << hero->gameObject().layer()));
}

} // namespace
