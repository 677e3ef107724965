#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh in object space. Without a Rigidbody and without `convex` it is a static
/// triangle surface (its winding is kept: upward faces should wind as AppendWorldTriangles says);
/// under a Rigidbody, or with `convex`, its convex hull is used. Once the collider is live,
/// change the mesh through SetMesh.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices; ///< object space
    std::vector<int> triangles;    ///< three indices per triangle into `vertices`
    bool convex = false;

    /// Replaces the mesh; triangles with an index out of range are dropped with an error.
    void SetMesh(std::vector<Vector3> meshVertices, std::vector<int> meshTriangles);
    void SetConvex(bool value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    btCollisionShape* CreateShape(const Vector3& lossyScale, bool underRigidbody) const override;
    void ShapeKey(std::vector<float>& key) const override;
    Vector3 LocalCenter() const override { return Vec3::zero; }
    float Volume(const Vector3& lossyScale) const override;
    /// Whether `triangles` is a whole number of triangles with every index in range.
    bool isValid() const;

    unsigned meshVersion_ = 0; // bumped by SetMesh so the world rebuilds the shape
};

} // namespace engine
