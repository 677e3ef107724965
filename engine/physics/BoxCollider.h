/*
 * Declares a collider defined by just two values, center and size, from which the shape, change
 * key, volume and triangles are all derived; the setters differ from direct writes by reporting
 * the change at once.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` centred at `center` (object space).
class BoxCollider : public Collider {
public:
    Vector3 center{0.f};
    Vector3 size{1.f};

    void SetCenter(const Vector3& value);
    void SetSize(const Vector3& value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    btCollisionShape* CreateShape(const Vector3& lossyScale, bool underRigidbody) const override;
    void ShapeKey(std::vector<float>& key) const override;
    Vector3 LocalCenter() const override { return center; }
    float Volume(const Vector3& lossyScale) const override;
};

} // namespace engine
