/*
 * Keeps a mesh's derived data in step with its arrays and answers ray queries on the CPU. Code
 * that edits the arrays calls MarkChanged afterwards, since Raycast trusts the stored box and the
 * renderer compares the version.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GpuMeshes.h"

#include <cmath>

namespace engine {

Mesh::~Mesh() {
    GpuMeshes::Release(*this);
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    // Out-of-range indices are clamped: with three sub-meshes, 5 gives the last and -1 the first.
    if (index < 0) index = 0;
    if (index >= static_cast<int>(subMeshes.size())) index = static_cast<int>(subMeshes.size()) - 1;
    return subMeshes[index];
}

void Mesh::MarkChanged() {
    // Starts from a fresh box, so the bounds can shrink as well as grow.
    bounds_ = Bounds{};
    for (const Vector3& v : vertices)
        bounds_.Encapsulate(v);
    for (MeshPiece& piece : pieces) {
        piece.bounds = Bounds{};
        for (std::uint32_t i = piece.indexStart; i < piece.indexStart + piece.indexCount; ++i)
            piece.bounds.Encapsulate(vertices[indices[i]]);
    }
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3& a = vertices[indices[i]];
        const Vector3& b = vertices[indices[i + 1]];
        const Vector3& c = vertices[indices[i + 2]];
        // Left unnormalised on purpose: its length is twice the triangle's area, which gives
        // larger faces more weight in the sum.
        const Vector3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            normals[indices[i + k]] += n;
    }
    for (Vector3& n : normals)
        n = Normalized(n);
}

bool Mesh::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                   Vector3& normal) const {
    float boxDistance = 0.f;
    if (!bounds_.IntersectRay(origin, direction, boxDistance) || boxDistance > maxDistance) return false;
    bool hit = false;
    float best = maxDistance;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Möller–Trumbore, both faces.
        const Vector3& a = vertices[indices[i]];
        const Vector3 e1 = vertices[indices[i + 1]] - a;
        const Vector3 e2 = vertices[indices[i + 2]] - a;
        const Vector3 p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // The ray runs parallel to the triangle, or the triangle has no area; dividing by `det`
        // would blow up.
        if (std::abs(det) < 1e-12f) continue;
        const float inv = 1.f / det;
        const Vector3 s = origin - a;
        const float u = glm::dot(s, p) * inv;
        if (u < 0.f || u > 1.f) continue;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) * inv;
        if (v < 0.f || u + v > 1.f) continue;
        const float t = glm::dot(e2, q) * inv;
        // `best` shrinks with each hit, so the nearest one remains. `t` counts lengths of
        // `direction`, so it is a true distance only for a unit vector.
        if (t < 0.f || t > best) continue;
        best = t;
        normal = Normalized(glm::cross(e1, e2));
        hit = true;
    }
    if (hit) distance = best;
    return hit;
}

} // namespace engine
