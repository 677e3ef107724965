/*
 * Places a character above ground meshes and asks its shadow component where the disc would lie.
 * FindPlacement returns whether there is a spot and fills in the point, the surface normal and the
 * opacity. The scenes are built from library meshes with known dimensions, so the expected heights
 * can be worked out by hand. No frame is run: moving the object and asking again is enough.
 */
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::BlobShadow;
using engine::GameObject;
using engine::Vector3;

class BlobShadowTest : public testsupport::EngineTest {
protected:
    // The tag decides whether the surface can receive a shadow; the object's name is "Ground" in
    // either case.
    GameObject* Ground(const engine::MeshHandle& mesh, const Vector3& position, const char* tag = "Ground") {
        GameObject* object = GameObject::Create("Ground");
        object->SetTag(tag);
        object->transform().SetPosition(position);
        object->AddComponent<engine::MeshFilter>()->mesh = mesh;
        object->AddComponent<engine::MeshRenderer>();
        return object;
    }
    BlobShadow* Character(const Vector3& position) {
        GameObject* object = GameObject::Create("Character");
        object->transform().SetPosition(position);
        return object->AddComponent<BlobShadow>();
    }
};

TEST_F(BlobShadowTest, LiesOnTheGroundStraightBelowAndFadesWithHeight) {
    GameObject* floor = Ground(engine::MeshLibrary::Get("box"), {0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, level with the
    // character's first position.
    floor->transform().SetLocalScale({10, 1, 10});
    BlobShadow* shadow = Character({1, 0, 2});
    shadow->maxDistance = 4.f;
    shadow->opacity = 0.8f;

    BlobShadow::Placement placement;
    ASSERT_TRUE(shadow->FindPlacement(placement));
    EXPECT_NEAR(placement.point.x, 1.f, 1e-4f);
    EXPECT_NEAR(placement.point.y, 0.f, 1e-4f);
    EXPECT_NEAR(placement.point.z, 2.f, 1e-4f);
    EXPECT_NEAR(placement.normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(placement.opacity, 0.8f, 1e-4f);

    // Halfway to the limit the disc is half as dark; past it there is none.
    shadow->transform().SetPosition({1, 2, 2});
    ASSERT_TRUE(shadow->FindPlacement(placement));
    EXPECT_NEAR(placement.point.y, 0.f, 1e-4f);
    // At height 2 of 4 the opacity is 0.8 × (1 - 2/4) = 0.4.
    EXPECT_NEAR(placement.opacity, 0.4f, 1e-4f);
    shadow->transform().SetPosition({1, 4.5f, 2});
    EXPECT_FALSE(shadow->FindPlacement(placement));
}

TEST_F(BlobShadowTest, TakesTheNearestGroundAndIgnoresOtherSurfaces) {
    // The tops of the two ground boxes lie at -2.5 and -0.5. The farther one is created first, so
    // taking the first hit found would fail.
    Ground(engine::MeshLibrary::Get("box"), {0, -3, 0});
    Ground(engine::MeshLibrary::Get("box"), {0, -1, 0});
    // The water box reaches from -0.3 to 0.7 and encloses the character at 0.3. Its underside is
    // nearer than the ground at -0.5, so ignoring the tag would change the result.
    Ground(engine::MeshLibrary::Get("box"), {0, 0.2f, 0}, "Water");
    BlobShadow* shadow = Character({0, 0.3f, 0});
    BlobShadow::Placement placement;
    ASSERT_TRUE(shadow->FindPlacement(placement));
    EXPECT_NEAR(placement.point.y, -0.5f, 1e-4f);
}

TEST_F(BlobShadowTest, NoShadowOverAGapBetweenPlatforms) {
    engine::PrimitiveDesc sector = engine::PrimitiveDesc::Of(engine::PrimitiveType::RingSegment);
    sector.innerRadius = 2.f;
    sector.outerRadius = 5.f;
    // Starting at 5 degrees and 80 wide, the sector covers 5 to 85 degrees, at radii from 2 to 5.
    sector.angle = 80.f;
    sector.startAngle = 5.f;
    Ground(engine::MeshLibrary::Get(sector), {0, 0, 0});
    BlobShadow::Placement placement;
    // Inside the sector (40 degrees from +z toward +x, 3.5 out) and in the gap at 2 degrees.
    BlobShadow* over =
        Character({3.5f * std::sin(glm::radians(40.f)), 1, 3.5f * std::cos(glm::radians(40.f))});
    EXPECT_TRUE(over->FindPlacement(placement));
    EXPECT_NEAR(placement.point.y, 0.25f, 1e-4f);
    // About x = 0.12, z = 3.50: the radius is within the ring, so the angle alone puts this
    // character over the gap.
    BlobShadow* gap = Character({3.5f * std::sin(glm::radians(2.f)), 1, 3.5f * std::cos(glm::radians(2.f))});
    EXPECT_FALSE(gap->FindPlacement(placement));
}

TEST_F(BlobShadowTest, ARotatedAndScaledGroundStillGivesAnUpwardNormal) {
    GameObject* slope = Ground(engine::MeshLibrary::Get("box"), {0, -1, 0});
    slope->transform().SetLocalScale({8, 0.5f, 8});
    slope->transform().SetEulerAngles({0, 0, 20});
    BlobShadow* shadow = Character({0, 1, 0});
    BlobShadow::Placement placement;
    ASSERT_TRUE(shadow->FindPlacement(placement));
    EXPECT_NEAR(placement.normal.y, std::cos(glm::radians(20.f)), 1e-3f);
    // The uneven scale would stretch or shrink a normal carried through the transform, so its
    // length is checked apart from its tilt.
    EXPECT_NEAR(glm::length(placement.normal), 1.f, 1e-4f);
}

} // namespace
