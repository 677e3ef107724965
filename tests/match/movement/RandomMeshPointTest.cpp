#include "match/characters/RandomMeshPoint.h"

#include "tests/support/EngineTest.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"

#include <cmath>
#include <vector>

using namespace engine;
using floatfall::RandomMeshPoint;

namespace {

class RandomMeshPointTest : public testsupport::EngineTest {
protected:
    /// A flat floor: rectangles [x0, x1] × [z0, z1] at height 0, two triangles each.
    static bool Build(const std::vector<Vector4>& rectangles) {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        for (const Vector4& r : rectangles) {
            const int base = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(),
                            {{r.x, 0.f, r.z}, {r.y, 0.f, r.z}, {r.y, 0.f, r.w}, {r.x, 0.f, r.w}});
            for (int k : {0, 2, 1, 0, 3, 2})
                indices.push_back(base + k);
        }
        NavMeshBuildSettings settings;
        settings.agentRadius = 0.f;
        settings.minRegionArea = 0.f;
        return NavMesh::BuildNavMesh(vertices, indices, settings);
    }

    /// The distance from `p` to the nearest segment between two vertices in different columns.
    static float DistanceToAnAllowedSegment(const NavMeshTriangulation& mesh, const Vector3& p) {
        const int drawable = static_cast<int>(mesh.indices.size()) - 3;
        float best = INFINITY;
        for (int a = 0; a < drawable; ++a)
            for (int b = 0; b < drawable; ++b) {
                const Vector3 u = mesh.vertices[mesh.indices[a]], v = mesh.vertices[mesh.indices[b]];
                if (std::trunc(u.x) == std::trunc(v.x) || std::trunc(u.z) == std::trunc(v.z)) continue;
                const float s = glm::clamp(glm::dot(p - u, v - u) / glm::dot(v - u, v - u), 0.05f, 0.95f);
                best = std::min(best, Distance(p, u + (v - u) * s));
            }
        return best;
    }
};

TEST_F(RandomMeshPointTest, PointsLieBetweenVerticesOfDifferentColumns) {
    // Two floors side by side: many vertex pairs share a column and must be drawn again.
    ASSERT_TRUE(Build({{-6.f, -1.f, -3.f, 3.f}, {1.f, 6.f, -3.f, 3.f}}));
    const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
    ASSERT_GE(mesh.indices.size(), 6u);

    bool leftOfCentre = false, rightOfCentre = false;
    for (int draw = 0; draw < 200; ++draw) {
        const Vector3 p = RandomMeshPoint();
        ASSERT_LT(DistanceToAnAllowedSegment(mesh, p), 1e-3f) << "draw " << draw;
        leftOfCentre |= p.x < 0.f;
        rightOfCentre |= p.x > 0.f;
    }
    EXPECT_TRUE(leftOfCentre && rightOfCentre) << "points spread over the whole arena";
}

TEST_F(RandomMeshPointTest, SameSeedSamePoints) {
    ASSERT_TRUE(Build({{-6.f, 6.f, -3.f, 3.f}}));
    Random::InitState(7);
    const Vector3 first = RandomMeshPoint();
    Random::InitState(7);
    EXPECT_EQ(RandomMeshPoint(), first);
}

TEST_F(RandomMeshPointTest, AMeshInOneColumnStillGivesAPointOnTheMesh) {
    // Every vertex of a 0.6 m wide strip has x in [0.2, 0.8]: integer column 0, so no pair is ever
    // accepted and the retries run out.
    ASSERT_TRUE(Build({{0.2f, 0.8f, -5.f, 5.f}}));
    const NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
    for (const Vector3& v : mesh.vertices)
        ASSERT_EQ(std::trunc(v.x), 0.f);

    for (int draw = 0; draw < 20; ++draw) {
        const Vector3 p = RandomMeshPoint();
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.01f, NavMesh::AllAreas)) << p.x << " " << p.z;
    }
}

TEST_F(RandomMeshPointTest, NoMeshGivesTheOrigin) {
    NavMesh::RemoveAllNavMeshData();
    EXPECT_EQ(RandomMeshPoint(), Vector3(0.f));
}

} // namespace
