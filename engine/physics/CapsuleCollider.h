#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule centred at `center` (object space) along one of the object's axes: `height` is the
/// whole length including both caps (never less than twice the radius).
class CapsuleCollider : public Collider {
public:
    /// Axis the capsule runs along.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    Vector3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    Direction direction = Direction::Y;

    void SetCenter(const Vector3& value);
    void SetRadius(float value);
    void SetHeight(float value);
    void SetDirection(Direction value);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    btCollisionShape* CreateShape(const Vector3& lossyScale, bool underRigidbody) const override;
    void ShapeKey(std::vector<float>& key) const override;
    Vector3 LocalCenter() const override { return center; }
    float Volume(const Vector3& lossyScale) const override;
    /// Radius and half the straight part, scaled.
    void ScaledDimensions(const Vector3& lossyScale, float& scaledRadius, float& halfSegment) const;
};

} // namespace engine
