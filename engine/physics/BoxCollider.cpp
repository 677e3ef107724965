/*
 * Turns a centre and a size into a Bullet box, a change key, a volume and world triangles. The
 * setters write their field before calling MarkShapeChanged, so a rebuild reads the new value.
 * Scale arrives in two ways: CreateShape and Volume take it as an argument, while
 * AppendWorldTriangles gets it through the object's matrix.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider, "BoxCollider") {
    type.Base<Collider>();
    type.Field("center", &BoxCollider::center);
    type.Field("size", &BoxCollider::size);
}

namespace {
constexpr float MinHalfExtent = 0.001f;
} // namespace

void BoxCollider::SetCenter(const Vector3& value) {
    center = value;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    MarkShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& lossyScale, bool) const {
    // The absolute value accepts a mirroring scale and the floor keeps a flat box from having no
    // thickness: size (2, 0, 1) at scale (1, 1, -3) gives half extents (1, 0.001, 1.5).
    const Vector3 half = glm::max(glm::abs(size * lossyScale) * 0.5f, Vector3(MinHalfExtent));
    auto* box = new btBoxShape(bullet::ToBullet(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {center.x, center.y, center.z, size.x, size.y, size.z});
}

// The minimum extent is not applied here, so a box with one zero side has volume 0.
float BoxCollider::Volume(const Vector3& lossyScale) const {
    const Vector3 s = glm::abs(size * lossyScale);
    return s.x * s.y * s.z;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2; faces wind outwards.
    static const std::vector<int> faces = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 1, 3, 7, 1, 7, 5,
                                           0, 4, 6, 0, 6, 2, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};
    // Corners stay unscaled, since the matrix applies the scale. Corner 5 (binary 101) is +x, -y,
    // +z.
    std::vector<Vector3> corners(8);
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        corners[i] = center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                      (i & 4) ? half.z : -half.z);
    AppendTransformed(transform().localToWorldMatrix(), corners, faces, vertices, indices);
}

} // namespace engine
