/*
 * Picks a random spot by blending two random vertices of the navigation mesh, with a limited
 * number of draws.
 */
#include "match/characters/RandomMeshPoint.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"

namespace floatfall {

engine::Vector3 RandomMeshPoint() {
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    const int n = static_cast<int>(mesh.indices.size());
    if (n < 4) return engine::Vector3(0.f);
    engine::Vector3 last(0.f);
    for (int attempt = 0; attempt < MaxRandomMeshPointTries; ++attempt) {
        const engine::Vector3 p = mesh.vertices[mesh.indices[engine::Random::Range(0, n - 3)]];
        const engine::Vector3 q = mesh.vertices[mesh.indices[engine::Random::Range(0, n - 3)]];
        last = q;
        // The casts drop the fraction, so x values of 3.2 and 3.9 count as the same column and
        // force a new draw.
        if (static_cast<int>(p.x) == static_cast<int>(q.x) || static_cast<int>(p.z) == static_cast<int>(q.z))
            continue;
        return engine::Lerp(p, q, engine::Random::Range(0.05f, 0.95f));
    }
    return last;
}

} // namespace floatfall
