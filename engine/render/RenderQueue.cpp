/*
 * Works out on the CPU which sub-meshes one camera draws and in what order. Build walks the
 * registered mesh renderers, drops those on hidden layers or outside the view volume, and collects
 * the rest in a scratch list. It then sorts indices into that list, copies the items out in sorted
 * order and cuts them into batches. A batch refers to items() by position, so the two belong
 * together and hold until the next Build.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

/// The six planes of the view volume, pointing inward (from the rows of projection × view).
struct Frustum {
    std::array<Vector4, 6> planes;
    explicit Frustum(const Matrix4& viewProjection) {
        // glm stores columns, so after the transpose m[i] is row i and the plane sums below can be
        // written directly.
        const Matrix4 m = glm::transpose(viewProjection);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        // Dividing by the length of the normal makes dot + w a distance in world units, which
        // SphereVisible compares with a radius.
        for (Vector4& p : planes)
            p /= glm::length(Vector3(p));
    }
    bool SphereVisible(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

int ShaderRank(const Material& m) {
    return static_cast<int>(m.shader);
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh || a.subMesh != b.subMesh || a.material->shader != b.material->shader) return false;
    return a.material->shader != ShaderKind::Water || a.material == b.material;
}

} // namespace

void RenderQueue::Build(const Camera& camera) {
    scratch_.clear();
    opaque_.clear();
    transparent_.clear();
    culled_ = 0;
    const Matrix4 view = camera.worldToCameraMatrix();
    const Frustum frustum(camera.projectionMatrix() * view);

    for (const MeshRenderer* renderer : RenderWorld::meshRenderers()) {
        if (!camera.DrawsLayer(renderer->gameObject().layer())) continue;
        const Mesh* mesh = renderer->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Matrix4& model = renderer->transform().localToWorldMatrix();
        const Bounds& local = mesh->bounds();
        const Vector3 centre(model * Vector4(local.center(), 1.f));
        // The largest axis scale keeps the sphere big enough under uneven scaling: size (2, 2, 1)
        // has a half diagonal of 1.5, and scale (1, 3, 1) makes the radius 4.5.
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        const float radius = glm::length(local.size()) * 0.5f * scale;
        if (!frustum.SphereVisible(centre, radius)) {
            ++culled_;
            continue;
        }
        const float depth = (view * Vector4(centre, 1.f)).z;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // With three sub-meshes and two materials the indices are 0, 1, 1; with no materials
            // the index is 0, which sharedMaterial answers with the default.
            const int materialIndex = std::min(s, std::max(0, renderer->materialCount() - 1));
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = s;
            item.material = &renderer->sharedMaterial(materialIndex);
            item.model = model;
            item.depth = depth;
            item.sortingOrder = renderer->sortingOrder;
            scratch_.push_back(item);
        }
    }

    // Opaque items first, grouped; then transparent ones, back to front.
    order_.resize(scratch_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), [&](int ia, int ib) {
        const DrawItem& a = scratch_[ia];
        const DrawItem& b = scratch_[ib];
        if (a.material->transparent != b.material->transparent) return !a.material->transparent;
        if (a.material->transparent) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;
            // std::sort is not stable, so the scratch index settles ties and keeps equal items in
            // renderer order.
            return ia < ib;
        }
        return std::make_tuple(ShaderRank(*a.material), a.mesh, a.subMesh, a.material, ia) <
               std::make_tuple(ShaderRank(*b.material), b.mesh, b.subMesh, b.material, ib);
    });
    items_.clear();
    for (int i : order_)
        items_.push_back(scratch_[i]);

    // Opaque items come first, so equal neighbours form unbroken runs: a batch with first 4 and
    // count 3 covers items 4 to 6.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const DrawItem& item = items_[i];
        if (item.material->transparent) {
            transparent_.push_back({item.mesh, item.subMesh, item.material, i, 1});
        } else if (!opaque_.empty() && SameBatch(items_[opaque_.back().first], item)) {
            ++opaque_.back().count;
        } else {
            opaque_.push_back({item.mesh, item.subMesh, item.material, i, 1});
        }
    }
}

} // namespace engine
