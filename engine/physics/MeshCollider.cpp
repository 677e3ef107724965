/*
 * Keeps a triangle mesh in object space and gives Bullet either its convex hull or the exact
 * surface. SetMesh filters the triangles, raises the version and then asks for a rebuild. Since
 * the public fields can also be written directly, CreateShape checks the indices again before
 * using them. Scale is multiplied into the points, so a new scale needs a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>

namespace engine {

ENGINE_REGISTER_TYPE(MeshCollider, "MeshCollider") {
    type.Base<Collider>();
    type.Field("vertices", &MeshCollider::vertices);
    type.Field("triangles", &MeshCollider::triangles);
    type.Field("convex", &MeshCollider::convex);
}

namespace {

/// A triangle-mesh shape that owns the mesh it refers to.
class OwnedMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base class is initialised before mesh_, so it gets the raw pointer while the argument
    // still owns the mesh; ownership moves afterwards without changing the address. The mesh must
    // be filled beforehand, because the base constructor builds its search tree from it.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

} // namespace

// An empty list counts as invalid, so CreateShape can index the vertices without further checks.
bool MeshCollider::isValid() const {
    if (triangles.empty() || triangles.size() % 3 != 0) return false;
    const int count = static_cast<int>(vertices.size());
    for (int i : triangles)
        if (i < 0 || i >= count) return false;
    return true;
}

void MeshCollider::SetMesh(std::vector<Vector3> meshVertices, std::vector<int> meshTriangles) {
    vertices = std::move(meshVertices);
    triangles.clear();
    const int count = static_cast<int>(vertices.size());
    int dropped = 0;
    // Only whole triangles are visited: 8 indices give two triangles and the last 2 are reported
    // below. A bad triangle is left out without losing the others.
    for (std::size_t i = 0; i + 2 < meshTriangles.size(); i += 3) {
        const int a = meshTriangles[i], b = meshTriangles[i + 1], c = meshTriangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        triangles.insert(triangles.end(), {a, b, c});
    }
    if (meshTriangles.size() % 3 != 0)
        Log::Error("MeshCollider '{}': {} indices are not whole triangles; the last {} are ignored", name(),
                   meshTriangles.size(), meshTriangles.size() % 3);
    if (dropped > 0)
        Log::Error("MeshCollider '{}': {} triangles name vertices that do not exist and were dropped", name(),
                   dropped);
    // The version has to rise before the world is told, since it is how ShapeKey shows that a mesh
    // with equal counts has changed.
    ++meshVersion_;
    MarkShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex = value;
    MarkShapeChanged();
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& lossyScale, bool underRigidbody) const {
    if (!isValid()) {
        Log::Error(
            "MeshCollider '{}' has no valid triangles ({} vertices, {} indices) and collides with nothing",
            name(), vertices.size(), triangles.size());
        // An empty shape keeps the result non-null, so the caller has a shape to own even when the
        // mesh is unusable.
        return new btEmptyShape();
    }
    // Bullet's triangle-mesh shape is meant for static geometry, so a moving body gets the hull
    // even when convex is false.
    if (convex || underRigidbody) {
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounds update for each point, which makes the recalcLocalAabb
        // call after the loop necessary. The hull takes in every vertex, including those no
        // triangle uses.
        for (const Vector3& v : vertices)
            hull->addPoint(bullet::ToBullet(v * lossyScale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        mesh->addTriangle(bullet::ToBullet(vertices[triangles[i]] * lossyScale),
                          bullet::ToBullet(vertices[triangles[i + 1]] * lossyScale),
                          bullet::ToBullet(vertices[triangles[i + 2]] * lossyScale));
    return new OwnedMeshShape(std::move(mesh));
}

// Holds the version and counts, not the coordinates, to stay short for large meshes. Moving a
// vertex in place therefore leaves the key unchanged; SetMesh is the way to get such a change
// noticed.
void MeshCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {static_cast<float>(meshVersion_), static_cast<float>(vertices.size()),
                           static_cast<float>(triangles.size()), convex ? 1.f : 0.f});
}

// This is the volume of the box around the scaled vertices, not of the mesh itself, so a flat
// axis-aligned mesh gives 0. Taking the minimum and maximum after scaling keeps the sides
// non-negative under a mirroring scale.
float MeshCollider::Volume(const Vector3& lossyScale) const {
    if (vertices.empty()) return 0.f;
    Vector3 lo = vertices.front() * lossyScale, hi = lo;
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v * lossyScale);
        hi = glm::max(hi, v * lossyScale);
    }
    const Vector3 size = hi - lo;
    return size.x * size.y * size.z;
}

// No validity check is needed, as AppendTransformed skips triangles whose indices are out of
// range.
void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    AppendTransformed(transform().localToWorldMatrix(), vertices, triangles, out, indices);
}

} // namespace engine
