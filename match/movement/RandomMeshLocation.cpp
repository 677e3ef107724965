/*
 * Picks a random destination from the navigation mesh's triangulation. It first tries segments
 * between drawn vertices, then settles for a triangle's centre, so the number of tries is bounded.
 */
#include "match/movement/RandomMeshLocation.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"

#include <cmath>

namespace floatfall {

namespace {

/// Two vertices in one integer column of x or of z span too little of the arena to walk along.
bool SameColumn(const engine::Vector3& p, const engine::Vector3& q) {
    // Truncation goes toward zero, so -0.9 and 0.9 both fall in column 0.
    return std::trunc(p.x) == std::trunc(q.x) || std::trunc(p.z) == std::trunc(q.z);
}

} // namespace

engine::Vector3 RandomMeshLocation(const engine::Vector3& fallback) {
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    const int n = static_cast<int>(mesh.indices.size());
    if (n < 3) return fallback;
    // With three indices the draw below would have an empty range.
    if (n >= 4)
        for (int attempt = 0; attempt < RandomMeshLocationAttempts; ++attempt) {
            const engine::Vector3& p = mesh.vertices[mesh.indices[engine::Random::Range(0, n - 3)]];
            const engine::Vector3& q = mesh.vertices[mesh.indices[engine::Random::Range(0, n - 3)]];
            if (!SameColumn(p, q)) return engine::Lerp(p, q, engine::Random::Range(0.05f, 0.95f));
        }
    // Multiplying by three lands on a triangle's first index: 12 indices allow 0, 3, 6 or 9.
    const int triangle = engine::Random::Range(0, n / 3) * 3;
    return (mesh.vertices[mesh.indices[triangle]] + mesh.vertices[mesh.indices[triangle + 1]] +
            mesh.vertices[mesh.indices[triangle + 2]]) /
           3.f;
}

} // namespace floatfall
