/*
 * Describes a capsule by centre, radius, height and axis, and derives its Bullet shape, volume and
 * world triangles from them. These three go through ScaledDimensions, so they agree on the scaled
 * radius and straight part. The setters store the field and then ask for a rebuild, which
 * therefore reads the new value.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

ENGINE_ENUM_NAMES(engine::CapsuleCollider::Direction, {engine::CapsuleCollider::Direction::X, "X"},
                  {engine::CapsuleCollider::Direction::Y, "Y"}, {engine::CapsuleCollider::Direction::Z, "Z"});

namespace engine {

ENGINE_REGISTER_TYPE(CapsuleCollider, "CapsuleCollider") {
    type.Base<Collider>();
    type.Field("center", &CapsuleCollider::center);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetCenter(const Vector3& value) {
    center = value;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Direction value) {
    direction = value;
    MarkShapeChanged();
}

// The radius follows the larger scale across the axis and the height follows the scale along it.
// With direction Y, radius 0.5, height 2 and scale (1, 3, 2), the radius is 1 and halfSegment is 2
// * 3 / 2 - 1 = 2. A height below twice the radius clamps halfSegment to 0, which leaves a sphere.
void CapsuleCollider::ScaledDimensions(const Vector3& lossyScale, float& scaledRadius,
                                       float& halfSegment) const {
    const Vector3 s = glm::abs(lossyScale);
    const int axis = static_cast<int>(direction);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    scaledRadius = std::max(std::abs(radius) * across, 0.001f);
    halfSegment = std::max(0.f, std::abs(height) * s[axis] * 0.5f - scaledRadius);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& lossyScale, bool) const {
    float r = 0.f, half = 0.f;
    // Bullet's capsules take the length of the straight part without the caps, hence 2 * half
    // below. Radius 1 and half 2 give a straight part of 4 and a total length of 6.
    ScaledDimensions(lossyScale, r, half);
    switch (direction) {
    case Direction::X:
        return new btCapsuleShapeX(r, 2.f * half);
    case Direction::Z:
        return new btCapsuleShapeZ(r, 2.f * half);
    case Direction::Y:
        break;
    }
    return new btCapsuleShape(r, 2.f * half);
}

void CapsuleCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {center.x, center.y, center.z, radius, height, static_cast<float>(direction)});
}

float CapsuleCollider::Volume(const Vector3& lossyScale) const {
    float r = 0.f, half = 0.f;
    ScaledDimensions(lossyScale, r, half);
    // A cylinder of length 2 * half plus the two caps, which together make one sphere. Radius 1
    // and half 2 give about 16.76.
    return glm::pi<float>() * r * r * (2.f * half + 4.f / 3.f * r);
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    float r = 0.f, half = 0.f;
    ScaledDimensions(t.lossyScale(), r, half);
    // The triangle builder runs along y; turn y onto the capsule's axis.
    Quaternion axis = QuaternionIdentity;
    if (direction == Direction::X) axis = AngleAxis(-90.f, Vec3::forward);
    if (direction == Direction::Z) axis = AngleAxis(90.f, Vec3::right);
    // The frame holds only rotation and translation, because r and half are already scaled; a
    // scaled matrix here would apply the scale twice.
    const Matrix4 frame =
        glm::translate(Matrix4(1.f), t.TransformPoint(center)) * glm::mat4_cast(t.rotation() * axis);
    AppendRound(frame, r, half, vertices, indices);
}

} // namespace engine
