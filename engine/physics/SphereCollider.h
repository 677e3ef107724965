#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` centred at `center` (object space); scales with the largest scale axis.
class SphereCollider : public Collider {
public:
    Vector3 center{0.f};
    float radius = 0.5f;

    void SetCenter(const Vector3& value);
    void SetRadius(float value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    btCollisionShape* CreateShape(const Vector3& lossyScale, bool underRigidbody) const override;
    void ShapeKey(std::vector<float>& key) const override;
    Vector3 LocalCenter() const override { return center; }
    float Volume(const Vector3& lossyScale) const override;
};

} // namespace engine
