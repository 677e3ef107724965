#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh in object space. Without `convex` it is a static (or kinematic) surface; on a
/// dynamic body, or with `convex`, its convex hull is used.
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
    btCollisionShape* CreateShape(const Vector3& lossyScale, bool dynamicBody) const override;
    void ShapeKey(std::vector<float>& key) const override;
    Vector3 LocalCenter() const override;
    float Volume(const Vector3& lossyScale) const override;
};

} // namespace engine
