/*
 * Supplies a sphere as a Bullet shape, a volume and world-space triangles, all sized by one
 * scaled-radius helper so that they agree.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

ENGINE_REGISTER_TYPE(SphereCollider, "SphereCollider") {
    type.Base<Collider>();
    type.Field("center", &SphereCollider::center);
    type.Field("radius", &SphereCollider::radius);
}

namespace {
// Signs are dropped and the result has a floor: radius 0.5 under scale (1, -3, 2) gives 1.5,
// radius 0 gives 0.001.
float ScaledRadius(float radius, const Vector3& lossyScale) {
    const Vector3 s = glm::abs(lossyScale);
    return std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 0.001f);
}
} // namespace

void SphereCollider::SetCenter(const Vector3& value) {
    center = value;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    MarkShapeChanged();
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& lossyScale, bool) const {
    // Bullet centres a sphere on the shape's own origin, so `center` has no part here.
    return new btSphereShape(ScaledRadius(radius, lossyScale));
}

void SphereCollider::ShapeKey(std::vector<float>& key) const {
    // The radius goes in unscaled, so a change of scale alone leaves these four floats as they
    // were.
    key.insert(key.end(), {center.x, center.y, center.z, radius});
}

float SphereCollider::Volume(const Vector3& lossyScale) const {
    const float r = ScaledRadius(radius, lossyScale);
    return 4.f / 3.f * glm::pi<float>() * r * r * r;
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    // Translation and rotation only: the radius passed below already includes the scale, which
    // would otherwise count twice.
    const Matrix4 frame =
        glm::translate(Matrix4(1.f), t.TransformPoint(center)) * glm::mat4_cast(t.rotation());
    AppendRound(frame, ScaledRadius(radius, t.lossyScale()), 0.f, vertices, indices);
}

} // namespace engine
