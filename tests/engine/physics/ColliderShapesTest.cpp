/*
 * Checks that colliders turn their fields and transforms into the right geometry, both as world
 * triangles and as shapes in the physics simulation. The triangle tests call AppendWorldTriangles
 * and examine winding and extents without running a step. The others build small scenes with the
 * fixture's helpers, advance them with Steps and read bounds, resting heights, contact events or
 * ray hits. Timing matters: a field written directly or a changed scale takes effect at the next
 * step, a setter at once.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class ColliderShapes : public physicstest::PhysicsTest {};

/// Checks that every triangle of `c` faces away from `inside` and, for shapes with a flat or
/// round top, that some face looks straight up.
void ExpectOutwardWinding(const Collider& c, const Vector3& inside, bool faceUp) {
    // Indices must be offset by the vertices already in the list, so with one placeholder in front
    // the smallest valid index is 1.
    std::vector<Vector3> vertices{Vector3(99.f)}; // one vertex already there: indices must skip it
    std::vector<int> indices;
    c.AppendWorldTriangles(vertices, indices);
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    // Starts at the lowest y a unit normal can have, so any usable face replaces it.
    float highestUp = -1.f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        ASSERT_GE(indices[i], 1);
        const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], cc = vertices[indices[i + 2]];
        // For counter-clockwise corners the cross product points out of the face, and its length
        // is twice the triangle's area.
        const Vector3 normal = glm::cross(b - a, cc - a);
        // A triangle with almost no area has no dependable direction, so it is left out of the
        // winding check.
        if (Magnitude(normal) < 1e-7f) continue;
        const Vector3 centre = (a + b + cc) / 3.f;
        // The vector from the inner point to the triangle's centre leads outwards, so a positive
        // dot product means the normal does too. This holds for convex shapes with `inside`
        // strictly within them.
        EXPECT_GT(glm::dot(normal, centre - inside), 0.f) << "triangle " << i / 3 << " faces inwards";
        highestUp = std::max(highestUp, Normalized(normal).y);
    }
    if (faceUp) {
        // A normal with y above 0.95 is within about 18 degrees of straight up, which leaves room
        // for the facets of a round top.
        EXPECT_GT(highestUp, 0.95f);
    }
}

TEST_F(ColliderShapes, WorldTrianglesWindOutwardsForEveryKind) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject&)> make;
        Vector3 position, eulerDegrees, scale;
        Vector3 inside;
        bool faceUp;
    };
    // The mirrored box has a scale of -1 on x. Mirroring one axis reverses the winding of the
    // corners, so its triangles face inwards unless the collider swaps them back.
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             auto* b = o.AddComponent<BoxCollider>();
             b->size = {3.f, 0.5f, 2.f};
             return b;
         },
         {1.f, 2.f, 3.f},
         {0.f, 30.f, 0.f},
         {2.f, 1.f, 1.f},
         {1.f, 2.f, 3.f},
         true},
        {"mirrored box",
         [](GameObject& o) { return o.AddComponent<BoxCollider>(); },
         {0.f, 0.f, 0.f},
         {0.f, 0.f, 0.f},
         {-1.f, 1.f, 1.f},
         {0.f, 0.f, 0.f},
         true},
        {"sphere",
         [](GameObject& o) { return o.AddComponent<SphereCollider>(); },
         {0.f, 1.f, 0.f},
         {10.f, 0.f, 0.f},
         {2.f, 2.f, 2.f},
         {0.f, 1.f, 0.f},
         true},
        {"capsule y",
         [](GameObject& o) { return o.AddComponent<CapsuleCollider>(); },
         {0.f, 0.f, 0.f},
         {0.f, 0.f, 0.f},
         {1.f, 1.f, 1.f},
         {0.f, 0.f, 0.f},
         true},
        {"capsule x",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->direction = CapsuleCollider::Direction::X;
             return c;
         },
         {0.f, 0.f, 0.f},
         {0.f, 45.f, 0.f},
         {1.f, 1.f, 1.f},
         {0.f, 0.f, 0.f},
         true},
        {"capsule z",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->direction = CapsuleCollider::Direction::Z;
             return c;
         },
         {0.f, 0.f, 0.f},
         {0.f, 0.f, 0.f},
         {1.f, 1.f, 1.f},
         {0.f, 0.f, 0.f},
         true},
        {"mesh tetrahedron",
         [](GameObject& o) {
             auto* m = o.AddComponent<MeshCollider>();
             // The fifth vertex is used by no triangle. The inner point (0, 0.25, -0.25) is the
             // mean of the other four. The steepest side normal has y = 0.71 and the base faces
             // down, so no face passes the upward check and faceUp is false.
             m->SetMesh(
                 {{0.f, 1.f, 0.f}, {-1.f, 0.f, -1.f}, {1.f, 0.f, -1.f}, {0.f, 0.f, 1.f}, {0.f, 0.f, 0.f}},
                 {0, 2, 1, 0, 3, 2, 0, 1, 3, 1, 2, 3});
             return m;
         },
         {0.f, 0.f, 0.f},
         {0.f, 0.f, 0.f},
         {1.f, 1.f, 1.f},
         {0.f, 0.25f, -0.25f},
         false},
    };
    for (const Case& c : cases) {
        // Adds the case name to failures reported inside the helper, which has no other way to
        // tell the shapes apart.
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create(c.name);
        o->transform().SetPosition(c.position);
        o->transform().SetEulerAngles(c.eulerDegrees);
        o->transform().SetLocalScale(c.scale);
        // The collider is added after the transform is set. An ASSERT in the helper ends the
        // helper alone, so the remaining cases still run.
        ExpectOutwardWinding(*c.make(*o), c.inside, c.faceUp);
    }
}

TEST_F(ColliderShapes, BoxTrianglesCoverTheScaledBox) {
    auto* box = Box("Platform", {0.f, -0.25f, 0.f}, {3.f, 0.5f, 3.f});
    // Scaling x by 2 makes the 3 x 0.5 x 3 box 6 m wide. Centred at y = -0.25, it spans -3 to 3,
    // -0.5 to 0 and -1.5 to 1.5.
    box->transform().SetLocalScale({2.f, 1.f, 1.f});
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    box->AppendWorldTriangles(vertices, indices);
    // Six faces of two triangles with three indices each.
    EXPECT_EQ(indices.size(), 36u);
    // Starts inverted, so the first vertex sets both corners.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    EXPECT_LT(Distance(lo, {-3.f, -0.5f, -1.5f}), 1e-5f);
    EXPECT_LT(Distance(hi, {3.f, 0.f, 1.5f}), 1e-5f);
}

TEST_F(ColliderShapes, ShapesFollowTheLossyScale) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalScale({2.f, 2.f, 2.f});
    GameObject* child = GameObject::Create("Child", &parent->transform());
    // Together with the parent this gives a world scale of (2, 1, 2). The unit box becomes 2 x 1 x
    // 2, and its local centre at y = 1 ends up at 1 x 0.5 x 2 = 1.
    child->transform().SetLocalScale({1.f, 0.5f, 1.f});
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0.f, 1.f, 0.f};
    auto* sphere = GameObject::Create("Ball", &parent->transform())->AddComponent<SphereCollider>();

    const Bounds b = box->bounds();
    EXPECT_LT(Distance(b.center(), {0.f, 1.f, 0.f}), 1e-4f);
    EXPECT_NEAR(b.size().x, 2.f, 1e-3f);
    EXPECT_NEAR(b.size().y, 1.f, 1e-3f);
    EXPECT_NEAR(sphere->bounds().size().x, 2.f, 1e-3f);

    // A scale change at run time reshapes it at the next step.
    parent->transform().SetLocalScale({4.f, 4.f, 4.f});
    // Needed before reading the bounds, because the new scale of a parent reaches the shape during
    // a step.
    Steps(1);
    EXPECT_NEAR(sphere->bounds().size().x, 4.f, 1e-3f);
}

TEST_F(ColliderShapes, FieldEditsReshapeTheCollider) {
    Box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    Rigidbody* ball = Ball("Ball", {0.f, 0.5f, 0.f});
    auto* sphere = ball->GetComponent<SphereCollider>();
    Steps(30);
    // The ground's top is at y = 0, so a resting ball's centre is as high as its radius.
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    sphere->radius = 1.f; // written directly: picked up at the next step
    // The larger ball starts half a metre deep in the ground; the steps give the solver time to
    // push it up to its new resting height of 1.
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, 1.f, 0.02f);
    sphere->SetRadius(0.25f); // through the setter: at once
    // No step in between: the diameter must already be 2 x 0.25 = 0.5.
    EXPECT_NEAR(sphere->bounds().size().x, 0.5f, 0.01f);
}

TEST_F(ColliderShapes, BallLandsOnAStaticMesh) {
    GameObject* floor = GameObject::Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Both triangles are wound to face up, towards the falling ball and the ray. With no Rigidbody
    // on it, the floor stays put.
    mesh->SetMesh({{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, {-5.f, 0.f, 5.f}},
                  {0, 2, 1, 0, 3, 2});
    Rigidbody* ball = Ball("Ball", {0.f, 2.f, 0.f});
    // Attached before the first step so the landing is recorded. The name hides the fixture's log
    // within this test.
    auto* log = Add<physicstest::ContactRecorder>(ball);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    // Exactly one entry: a bounce that left the floor, or contacts reported per triangle, would
    // add events.
    EXPECT_EQ(log->events, std::vector<std::string>{"CollisionEnter Floor"});
    RaycastHit hit;
    // Cast 3 m off on both axes so that it meets the floor and not the resting ball.
    EXPECT_TRUE(Physics::Raycast({3.f, 1.f, 3.f}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
}

TEST_F(ColliderShapes, BadMeshIsReportedNotFatal) {
    auto* mesh = GameObject::Create("Broken")->AddComponent<MeshCollider>();
    // Seven indices make two triples and one left over. The second triple names vertex 7 of three,
    // so it is dropped too and just 0, 2, 1 remains.
    mesh->SetMesh({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}, {0, 2, 1, 0, 7, 1, 2});
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(log.Count("are not whole triangles"), 1);
    EXPECT_EQ(log.Count("1 triangles name vertices that do not exist"), 1);

    // Content that names missing vertices directly is refused by the shape, not by a crash.
    GameObject* rawObject = GameObject::Create("Raw");
    // Moved 10 m away so the ray below cannot hit the valid triangle that the first mesh kept.
    rawObject->transform().SetPosition({10.f, 0.f, 0.f});
    auto* raw = rawObject->AddComponent<MeshCollider>();
    // Writing the fields skips the filtering in SetMesh, so the bad index 2 of two vertices is
    // still there when the shape is built during the steps.
    raw->vertices = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}};
    raw->triangles = {0, 1, 2};
    Steps(2);
    // At least one report is required; the exact number is left open.
    EXPECT_GE(log.Count("MeshCollider 'Raw' has no valid triangles"), 1);
    EXPECT_FALSE(Physics::Raycast({10.f, 1.f, 0.f}, Vec3::down));
}

} // namespace
