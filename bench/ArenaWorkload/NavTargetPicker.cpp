/*
 * Keeps a copy of the mesh triangles with a running sum of their areas, and draws points from it.
 * Refresh has to follow each mesh build, or Pick goes on returning points of the old mesh.
 */
#include "bench/ArenaWorkload/NavTargetPicker.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"

#include <algorithm>

namespace arena {

void NavTargetPicker::Refresh() {
    corners_.clear();
    cumulativeArea_.clear();
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    float total = 0.f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const engine::Vector3& a = mesh.vertices[mesh.indices[i]];
        const engine::Vector3& b = mesh.vertices[mesh.indices[i + 1]];
        const engine::Vector3& c = mesh.vertices[mesh.indices[i + 2]];
        const float area = 0.5f * glm::length(glm::cross(b - a, c - a));
        // Written as a negation so that a NaN area is dropped along with zero ones.
        if (!(area > 0.f)) continue;
        total += area;
        corners_.insert(corners_.end(), {a, b, c});
        cumulativeArea_.push_back(total);
    }
}

engine::Vector3 NavTargetPicker::Pick() const {
    const float r = engine::Random::value() * cumulativeArea_.back();
    // With areas 2 and 6 the sums are 2 and 8, so r = 5 selects the second triangle. If r equals
    // the total, the search runs off the end and the clamp takes the last triangle.
    const auto it = std::upper_bound(cumulativeArea_.begin(), cumulativeArea_.end(), r);
    const std::size_t triangle = std::min<std::size_t>(static_cast<std::size_t>(it - cumulativeArea_.begin()),
                                                       cumulativeArea_.size() - 1);
    const engine::Vector3& a = corners_[triangle * 3];
    const engine::Vector3& b = corners_[triangle * 3 + 1];
    const engine::Vector3& c = corners_[triangle * 3 + 2];
    float u = engine::Random::value();
    float w = engine::Random::value();
    // A point of the parallelogram beyond the triangle folds back into it: uniform over the triangle.
    if (u + w > 1.f) {
        // For example, (0.8, 0.6) becomes (0.2, 0.4).
        u = 1.f - u;
        w = 1.f - w;
    }
    return a + u * (b - a) + w * (c - a);
}

} // namespace arena
