/*
 * Finds a revive position by drawing points on the navigation mesh until one has a platform below.
 * The triangulation becomes a list of triangles with running area sums, and a random value up to
 * the total selects one of them. When the tries run out, triangle centres are tested instead.
 */
#include "match/hits/RevivePoint.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace floatfall {

namespace {

struct Triangle {
    engine::Vector3 a, b, c;
    float area = 0.f;
    engine::Vector3 Centre() const { return (a + b + c) / 3.f; }
    /// Uniform over the triangle: the square root spreads the draws evenly from the corner out.
    engine::Vector3 Sample() const {
        const float r = std::sqrt(engine::Random::Range(0.f, 1.f));
        const float s = engine::Random::Range(0.f, 1.f);
        // The weights add up to 1, so the point stays inside: r 0.5 and s 0.5 give 0.5, 0.25 and
        // 0.25.
        return a * (1.f - r) + b * (r * (1.f - s)) + c * (r * s);
    }
};

bool PlatformBelow(const engine::Vector3& point, int platformLayer) {
    // Starting one unit higher lets the ray meet a surface level with the point.
    return engine::Physics::Raycast(point + engine::Vec3::up, engine::Vec3::down, engine::Physics::Infinity,
                                    platformLayer);
}

} // namespace

engine::Vector3 RevivePoint(int platformLayer) {
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    std::vector<Triangle> triangles;
    std::vector<float> runningArea;
    float total = 0.f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Triangle t{mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                   mesh.vertices[mesh.indices[i + 2]]};
        t.area = 0.5f * glm::length(glm::cross(t.b - t.a, t.c - t.a));
        if (t.area <= 0.f) continue;
        total += t.area;
        triangles.push_back(t);
        runningArea.push_back(total);
    }
    if (triangles.empty()) return engine::Vector3(0.f);
    for (int attempt = 0; attempt < MaxRevivePointTries; ++attempt) {
        const float pick = engine::Random::Range(0.f, total);
        // Areas 2, 3 and 5 give sums 2, 5 and 10; a pick of 4 finds the 5 at index 1, so that
        // triangle is drawn 3 times in 10.
        const auto at = std::lower_bound(runningArea.begin(), runningArea.end(), pick);
        // The clamp covers a pick beyond the last sum, where the search returns the end.
        const Triangle& t = triangles[std::min<std::size_t>(at - runningArea.begin(), triangles.size() - 1)];
        const engine::Vector3 point = t.Sample();
        if (PlatformBelow(point, platformLayer)) return point;
    }
    const Triangle* best = nullptr;
    for (const Triangle& t : triangles)
        if ((!best || t.area > best->area) && PlatformBelow(t.Centre(), platformLayer)) best = &t;
    return best ? best->Centre() : engine::Vector3(0.f);
}

} // namespace floatfall
