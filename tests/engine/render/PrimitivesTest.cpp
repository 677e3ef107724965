#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/TestFieldReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Mesh;
using engine::PrimitiveDesc;
using engine::PrimitiveType;
using engine::Vector3;

// One row of the shape table. A size of all zeros means that the bounds are not checked for that
// row, while the number of sub-meshes still is.
struct ShapeCase {
    const char* name;
    PrimitiveDesc desc;
    Vector3 size; // expected bounds
    int subMeshes;
};

// Describes a ring segment that sweeps angle degrees from start, measured from +z toward +x.
// Ring(2, 4, 90, 0, 0.5f) fills the quarter where x and z run from 0 to 4, hence its expected
// bounds of 4 by 0.5 by 4.
PrimitiveDesc Ring(float inner, float outer, float angle, float start, float height) {
    PrimitiveDesc d = PrimitiveDesc::Of(PrimitiveType::RingSegment);
    d.innerRadius = inner;
    d.outerRadius = outer;
    d.angle = angle;
    d.startAngle = start;
    d.height = height;
    return d;
}

// The box and the plane have unequal sides, so that swapped axes would show in the bounds.
std::vector<ShapeCase> Shapes() {
    PrimitiveDesc box = PrimitiveDesc::Of(PrimitiveType::Box);
    box.size = Vector3(2, 3, 4);
    PrimitiveDesc plane = PrimitiveDesc::Of(PrimitiveType::Plane);
    plane.size = Vector3(6, 0, 8);
    plane.subdivisions = 4;
    // The flat sector leaves its size at zero, which skips the bounds check: its width is 3 times
    // the sine of 60 degrees, about 2.6, and not a round number like the others.
    return {
        {"box", box, {2, 3, 4}, 2},
        {"sphere", PrimitiveDesc::Of(PrimitiveType::Sphere), {1, 1, 1}, 1},
        {"cylinder", PrimitiveDesc::Of(PrimitiveType::Cylinder), {1, 1, 1}, 2},
        {"cone", PrimitiveDesc::Of(PrimitiveType::Cone), {1, 1, 1}, 2},
        {"capsule", PrimitiveDesc::Of(PrimitiveType::Capsule), {1, 2, 1}, 1},
        {"plane", plane, {6, 0, 8}, 1},
        {"quad", PrimitiveDesc::Of(PrimitiveType::Quad), {1, 1, 0}, 1},
        {"full ring", Ring(2, 4, 360, 0, 0.5f), {8, 0.5f, 8}, 2},
        {"quarter ring from +z to +x", Ring(2, 4, 90, 0, 0.5f), {4, 0.5f, 4}, 2},
        {"flat sector without a hole", Ring(0, 3, 60, 0, 0), {0, 0, 0}, 1},
    };
}

TEST(Primitives, EveryTriangleFacesTheWayItsNormalsPoint) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        auto mesh = engine::BuildPrimitive(c.desc);
        ASSERT_EQ(mesh->vertices.size(), mesh->normals.size());
        ASSERT_EQ(mesh->vertices.size(), mesh->uv.size());
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (const Vector3& n : mesh->normals)
            EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
        // Wrong triangles are counted, so a shape with reversed winding gives one failure and not
        // one per triangle.
        int wrong = 0;
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const auto a = mesh->indices[i], b = mesh->indices[i + 1], c2 = mesh->indices[i + 2];
            // Must hold before the indices are used to read vertices and normals below.
            ASSERT_LT(std::max({a, b, c2}), mesh->vertices.size());
            // The cross product points to the side from which the corners run counter-clockwise:
            // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
            const Vector3 face =
                glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c2] - mesh->vertices[a]);
            // The sum of the corner normals stands for the triangle's direction, since on a round
            // surface each normal leans a little differently. Zero counts as wrong too, which
            // catches triangles without area.
            if (glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c2]) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Holds for shapes without a hole; the inner wall of a ring faces the axis and would give a
// negative product.
TEST(Primitives, ClosedShapesHaveNormalsPointingOutOfTheirCentre) {
    for (const char* name : {"box", "sphere", "cylinder", "capsule", "cone"}) {
        SCOPED_TRACE(name);
        auto mesh = engine::MeshLibrary::Get(name);
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
            // Out of the axis for side faces, out of the middle for caps: either way away from y's axis.
            const Vector3 p = mesh->vertices[i];
            // Beyond 0.49 in height y is kept, so a cap normal (0,1,0) at (0, 0.5, 0) gives 0.5.
            // Elsewhere y is dropped, and a side normal is compared with the direction away from
            // the axis alone.
            const Vector3 fromAxis(p.x, std::abs(p.y) > 0.49f ? p.y : 0.f, p.z);
            EXPECT_GE(glm::dot(mesh->normals[i], fromAxis), -1e-4f) << "vertex " << i;
        }
    }
}

TEST(Primitives, BoundsAndSubMeshesMatchTheDescription) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        auto mesh = engine::BuildPrimitive(c.desc);
        const Vector3 size = mesh->bounds().size();
        // The tolerance of 0.02 lets a circle made of flat facets fall slightly short of its true
        // width.
        if (c.size != Vector3(0.f)) {
            EXPECT_NEAR(size.x, c.size.x, 0.02f);
            EXPECT_NEAR(size.y, c.size.y, 0.02f);
            EXPECT_NEAR(size.z, c.size.z, 0.02f);
        }
        ASSERT_EQ(mesh->subMeshCount(), c.subMeshes);
        // Sub-meshes tile the index list with nothing left over.
        std::uint32_t next = 0;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const engine::SubMesh sub = mesh->GetSubMesh(s);
            // A gap or an overlap between two ranges fails here; indices left over at the end fail
            // in the sum after the loop.
            EXPECT_EQ(sub.indexStart, next);
            EXPECT_GT(sub.indexCount, 0u);
            next += sub.indexCount;
        }
        EXPECT_EQ(next, mesh->indices.size());
    }
}

TEST(Primitives, RingSegmentStaysInsideItsAnnulusAndSweep) {
    // The sweep runs from 30 to 30 + 50 = 80 degrees, and the height of 0.4 is centred on y = 0,
    // so no vertex lies beyond 0.2 in y.
    const PrimitiveDesc d = Ring(1.5f, 4.f, 50.f, 30.f, 0.4f);
    auto mesh = engine::BuildPrimitive(d);
    for (const Vector3& p : mesh->vertices) {
        const float r = std::hypot(p.x, p.z);
        EXPECT_GE(r, 1.5f - 1e-4f);
        EXPECT_LE(r, 4.f + 1e-4f);
        // Angles are measured from +z toward +x.
        const float degrees = glm::degrees(std::atan2(p.x, p.z));
        EXPECT_GE(degrees, 30.f - 1e-3f);
        EXPECT_LE(degrees, 80.f + 1e-3f);
        EXPECT_LE(std::abs(p.y), 0.2f + 1e-5f);
    }
    // Sub-mesh 1 is the walkable top and the bottom: flat faces across y.
    const engine::SubMesh top = mesh->GetSubMesh(1);
    for (std::uint32_t i = top.indexStart; i < top.indexStart + top.indexCount; ++i)
        EXPECT_NEAR(std::abs(mesh->normals[mesh->indices[i]].y), 1.f, 1e-5f);
}

TEST(Primitives, LargePlanesComeInTilesThatCoverEveryCellOnce) {
    struct TileCase {
        int subdivisions;
        std::size_t tiles; // 0: culled whole
    };
    // One tile is 16 × 16 cells; a side that does not divide evenly ends in a narrower tile.
    const TileCase cases[] = {{4, 0}, {16, 0}, {17, 4}, {40, 9}, {150, 100}};
    // The tiles per side are the subdivisions divided by 16 and rounded up, and the count is the
    // square of that: 17 gives 2 × 2 = 4, 40 gives 3 × 3 = 9 and 150 gives 10 × 10 = 100. Up to
    // 16, one tile would be the whole plane, and the list stays empty.
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.subdivisions);
        PrimitiveDesc d = PrimitiveDesc::Of(PrimitiveType::Plane);
        d.size = Vector3(32, 0, 32);
        d.subdivisions = c.subdivisions;
        auto mesh = engine::BuildPrimitive(d);
        // Each cell is two triangles, or six indices: 4 subdivisions give 4 × 4 × 6 = 96.
        ASSERT_EQ(mesh->indices.size(), std::size_t(c.subdivisions) * c.subdivisions * 6);
        ASSERT_EQ(mesh->pieces.size(), c.tiles);
        // The widest a tile may be, with a small allowance for rounding. At 40 subdivisions a cell
        // is 0.8 wide and a tile 12.8.
        const float cell = 32.f / c.subdivisions, tile = 16 * cell + 1e-3f;
        std::uint32_t next = 0;
        for (const engine::MeshPiece& piece : mesh->pieces) {
            // Pieces follow each other over the whole index list, each a multiple of whole cells.
            EXPECT_EQ(piece.indexStart, next);
            EXPECT_EQ(piece.indexCount % 6, 0u);
            next += piece.indexCount;
            EXPECT_LE(piece.bounds.size().x, tile);
            EXPECT_LE(piece.bounds.size().z, tile);
            // By now next marks the end of this piece. A corner outside the piece's bounds could
            // vanish from view when the piece is culled by them.
            for (std::uint32_t i = piece.indexStart; i < next; ++i)
                EXPECT_TRUE(piece.bounds.Contains(mesh->vertices[mesh->indices[i]]));
        }
        // Without pieces the loop never ran and next is still 0, so the total holds for tiled
        // planes only.
        if (c.tiles > 0) {
            EXPECT_EQ(next, mesh->indices.size());
        }
    }
}

TEST(Primitives, RoundShapesComeWithCoarserStandInsOfTheSameParts) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        const auto mesh = engine::BuildPrimitive(c.desc);
        const bool round = c.desc.type != PrimitiveType::Box && c.desc.type != PrimitiveType::Plane &&
                           c.desc.type != PrimitiveType::Quad;
        ASSERT_EQ(mesh->lods.empty(), !round);
        std::size_t triangles = mesh->triangleCount();
        float deviation = 0.f;
        for (const engine::MeshLod& lod : mesh->lods) {
            EXPECT_EQ(lod.mesh->subMeshCount(), mesh->subMeshCount());
            EXPECT_LT(lod.mesh->triangleCount(), triangles);
            EXPECT_GT(lod.deviation, deviation);
            EXPECT_TRUE(lod.mesh->lods.empty());
            triangles = lod.mesh->triangleCount();
            deviation = lod.deviation;
        }
    }
}

TEST(Primitives, AStandInStraysFromTheTrueShapeNoFartherThanItSays) {
    // Spheres and capsules: their corners lie on the surface, and no point of a facet lies deeper
    // inside it than the stated deviation.
    PrimitiveDesc sphere = PrimitiveDesc::Of(PrimitiveType::Sphere);
    sphere.radius = 0.8f;
    PrimitiveDesc capsule = PrimitiveDesc::Of(PrimitiveType::Capsule);
    capsule.radius = 0.3f;
    capsule.height = 1.4f;
    for (const PrimitiveDesc& desc : {sphere, capsule}) {
        // Half the straight part of the capsule: 1.4 / 2 - 0.3 = 0.4. The lower limit of 0 keeps
        // the range given to std::clamp in order when the radius exceeds half the height. For the
        // sphere the value is not used.
        const float reach = std::max(0.f, desc.height * 0.5f - desc.radius);
        // Distance from the shape's core, which is the centre of a sphere or the axis segment from
        // -reach to reach of a capsule. On the true surface it equals the radius: the capsule's
        // tip at y = 0.7 clamps to 0.4, leaving 0.3.
        auto fromAxis = [&](const Vector3& p) {
            const float y = desc.type == PrimitiveType::Sphere ? 0.f : std::clamp(p.y, -reach, reach);
            return glm::length(p - Vector3(0, y, 0));
        };
        const auto mesh = engine::BuildPrimitive(desc);
        ASSERT_FALSE(mesh->lods.empty());
        for (const engine::MeshLod& lod : mesh->lods) {
            const Mesh& m = *lod.mesh;
            float deepest = 0.f;
            for (std::size_t t = 0; t < m.triangleCount(); ++t) {
                Vector3 corners[3];
                for (int k = 0; k < 3; ++k)
                    corners[k] = m.vertices[m.indices[t * 3 + k]];
                for (const Vector3& corner : corners)
                    EXPECT_NEAR(fromAxis(corner), desc.radius, 1e-4f);
                constexpr int Steps = 8;
                // Walks a grid over the triangle, edges and corners included. Keeping i + j within
                // Steps keeps the point inside, which makes 9 + 8 + ... + 1 = 45 points per
                // triangle.
                for (int i = 0; i <= Steps; ++i)
                    for (int j = 0; i + j <= Steps; ++j) {
                        const float a = float(i) / Steps, b = float(j) / Steps;
                        const Vector3 p =
                            corners[0] + (corners[1] - corners[0]) * a + (corners[2] - corners[0]) * b;
                        deepest = std::max(deepest, desc.radius - fromAxis(p));
                    }
            }
            EXPECT_LE(deepest, lod.deviation + 1e-5f);
            // The stated deviation must not be far too large either: the deepest sampled point has
            // to reach more than half of it.
            EXPECT_GT(deepest, lod.deviation * 0.5f);
        }
    }
}

TEST(Primitives, TheLibrarySharesOneMeshPerShape) {
    EXPECT_EQ(engine::MeshLibrary::Get("box"), engine::MeshLibrary::Get("box"));
    EXPECT_NE(engine::MeshLibrary::Get("box"), engine::MeshLibrary::Get("sphere"));
    // An unknown name gives a null handle here; only the reading of content turns it into an error
    // message.
    EXPECT_EQ(engine::MeshLibrary::Get("teapot"), nullptr);
    PrimitiveDesc big = PrimitiveDesc::Of(PrimitiveType::Box);
    big.size = Vector3(5.f);
    // The library tells descriptions apart by their values, so a box of another size is another
    // mesh, yet asking for that size twice gives the same one.
    EXPECT_NE(engine::MeshLibrary::Get(big), engine::MeshLibrary::Get("box"));
    EXPECT_EQ(engine::MeshLibrary::Get(big), engine::MeshLibrary::Get(big));
}

TEST(Primitives, ContentDescribesMeshesByNameOrParameters) {
    rendertest::TestFieldReader reader;
    engine::MeshHandle mesh;
    engine::FieldTraits<engine::MeshHandle>::Read("capsule", mesh, reader);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh, engine::MeshLibrary::Get("capsule"));

    const auto ringJson = nlohmann::json::parse(
        R"({"primitive": "ringSegment", "innerRadius": 2, "outerRadius": 5, "angle": 45, "height": 0.5})");
    // The handle still holds the capsule, so the bounds below also show that a read replaces the
    // earlier mesh.
    engine::FieldTraits<engine::MeshHandle>::Read(ringJson, mesh, reader);
    ASSERT_TRUE(reader.errors.empty()) << reader.errors.front();
    EXPECT_NEAR(mesh->bounds().max.z, 5.f, 1e-4f);
    // What is written reads back as the same shared mesh.
    rendertest::TestFieldWriter writer;
    const nlohmann::json written = engine::FieldTraits<engine::MeshHandle>::Write(mesh, writer);
    engine::MeshHandle again;
    engine::FieldTraits<engine::MeshHandle>::Read(written, again, reader);
    // The written form describes the same shape, so the library finds the mesh it already has
    // instead of building an equal one.
    EXPECT_EQ(again, mesh);
}

TEST(Primitives, WrongMeshDescriptionsAreReported) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The last two rows need a range check before the value is narrowed: 1e300 is a valid double
    // but too large for a float, and 4294967301 is 2^32 + 5, which cut to 32 bits would pass as 5.
    const Case cases[] = {
        {R"("teapot")", "unknown mesh \"teapot\""},
        {R"(7)", "expected a primitive name"},
        {R"({"primitive": "torus"})", "unknown primitive \"torus\""},
        {R"({"primitive": "box", "radius": 2})", "\"radius\""},
        {R"({"primitive": "box", "size": [1, 2]})", "expected 3 numbers"},
        {R"({"primitive": "sphere", "radius": "big"})", "expected a number"},
        {R"({"primitive": "sphere", "radius": -1})", "radius must be positive"},
        {R"({"primitive": "plane", "subdivisions": 100000})", "subdivisions"},
        {R"({"primitive": "ringSegment", "innerRadius": 5, "outerRadius": 2})", "innerRadius < outerRadius"},
        {R"({"primitive": "box", "colour": 1})", "unknown parameter \"colour\""},
        {R"({"primitive": "sphere", "radius": 1e300})", "within"},
        {R"({"primitive": "ringSegment", "segments": 4294967301})", "within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rendertest::TestFieldReader reader;
        engine::MeshHandle mesh;
        engine::FieldTraits<engine::MeshHandle>::Read(nlohmann::json::parse(c.json), mesh, reader);
        // A failed read leaves the handle empty and reports exactly one error, with no follow-on
        // messages.
        EXPECT_FALSE(mesh);
        ASSERT_EQ(reader.errors.size(), 1u);
        EXPECT_NE(reader.errors[0].find(c.expected), std::string::npos) << reader.errors[0];
    }
}

TEST(Primitives, RaycastFindsTheNearestFace) {
    auto box = engine::MeshLibrary::Get("box");
    float distance = 0.f;
    Vector3 normal;
    // The ray falls from y = 3 to the top face at y = 0.5, a distance of 2.5. It would also cross
    // the bottom face at 3.5, so this shows that the nearer hit wins.
    ASSERT_TRUE(box->Raycast({0.2f, 3.f, 0.1f}, {0, -1, 0}, 10.f, distance, normal));
    EXPECT_NEAR(distance, 2.5f, 1e-5f);
    EXPECT_NEAR(normal.y, 1.f, 1e-5f);
    // The first ray now stops at 2, short of the face at 2.5; the second passes beside the box,
    // which ends at x = 0.5.
    EXPECT_FALSE(box->Raycast({0.2f, 3.f, 0.1f}, {0, -1, 0}, 2.f, distance, normal));
    EXPECT_FALSE(box->Raycast({2.f, 3.f, 0.f}, {0, -1, 0}, 10.f, distance, normal));
}

} // namespace
