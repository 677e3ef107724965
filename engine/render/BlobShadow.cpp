/*
 * Works out where a character's soft shadow disc lies on the ground and how dark it is.
 * FindPlacement casts a ray straight down against the tagged mesh renderers in RenderWorld, keeps
 * the nearest hit and fades the darkness with height. While enabled, the component is registered
 * with that same RenderWorld.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>

namespace engine {

bool BlobShadow::FindPlacement(Placement& placement) const {
    // Start a little above the feet so that a character standing exactly on the ground finds it.
    constexpr float Lift = 0.25f;
    const Vector3 origin = transform().position() + Vector3(0.f, Lift, 0.f);
    // The lift is added to the reach so that maxDistance still counts from the feet: 6 gives a ray
    // of 6.25.
    const float reach = maxDistance + Lift;
    float best = reach;
    bool hit = false;
    for (const MeshRenderer* renderer : RenderWorld::meshRenderers()) {
        if (!renderer->CompareTag(groundTag)) continue;
        const Mesh* mesh = renderer->mesh();
        if (!mesh) continue;
        const Transform& t = renderer->transform();
        // Parts of the object itself would otherwise catch the ray before the ground does.
        if (t.IsChildOf(transform())) continue;
        const Bounds box = renderer->worldBounds();
        if (origin.x < box.min.x || origin.x > box.max.x || origin.z < box.min.z || origin.z > box.max.z ||
            box.min.y > origin.y)
            continue;
        // Cast in the mesh's own space; distances scale back by the length of the mapped direction.
        const Matrix4 toLocal = t.worldToLocalMatrix();
        const Vector3 localOrigin(toLocal * Vector4(origin, 1.f));
        const Vector3 localStep(toLocal * Vector4(Vec3::down, 0.f));
        // With a mesh scale of 2 the local step is 0.5 long: a limit of 6.25 becomes 3.125
        // locally, and a local hit at 1 reads back as 2 world units.
        const float stepLength = glm::length(localStep);
        if (stepLength < 1e-9f) continue;
        float localDistance = 0.f;
        Vector3 localNormal;
        if (!mesh->Raycast(localOrigin, localStep / stepLength, best * stepLength, localDistance,
                           localNormal))
            continue;
        const float distance = localDistance / stepLength;
        if (distance >= best) continue;
        best = distance;
        // The inverse transpose keeps the normal perpendicular to the surface under non-uniform
        // scale.
        Vector3 normal = Normalized(
            Vector3(glm::transpose(glm::inverse(glm::mat3(t.localToWorldMatrix()))) * localNormal));
        if (normal.y < 0.f) normal = -normal;
        placement.normal = normal;
        hit = true;
    }
    if (!hit) return false;
    placement.point = origin + Vec3::down * best;
    // A hit 3.25 below the lifted origin is 3 below the feet; with maxDistance 6 and opacity 0.45
    // the disc gets 0.225.
    const float height = std::max(0.f, best - Lift);
    placement.opacity = opacity * std::clamp(1.f - height / std::max(maxDistance, 1e-3f), 0.f, 1.f);
    return placement.opacity > 0.f;
}

void BlobShadow::OnEnable() {
    RenderWorld::Add(*this);
}

void BlobShadow::OnDisable() {
    RenderWorld::Remove(*this);
}

ENGINE_REGISTER_TYPE(BlobShadow, "BlobShadow") {
    type.Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("maxDistance", &BlobShadow::maxDistance)
        .Field("groundTag", &BlobShadow::groundTag);
}

} // namespace engine
