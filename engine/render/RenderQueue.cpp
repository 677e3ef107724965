/*
 * Turns the enabled mesh renderers into sorted draw lists for one camera. Each renderer passes a
 * layer test and a bounding-sphere test, may swap its mesh for a coarser one, and then adds items
 * per sub-mesh to a scratch list. That list is sorted through an index array, copied into the
 * final items and cut into batches that refer to them by position. Items and batches hold plain
 * pointers to meshes and materials, so they must be used while those are still alive.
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
        const Matrix4 m = glm::transpose(viewProjection);
        // After the transpose m[i] is row i, and a point is in view when -w <= x, y, z <= w in
        // clip space. Each sum or difference of rows is one of those tests, zero or more on the
        // inner side.
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        // With unit normals the plane equation gives a distance in world units, which
        // SphereVisible compares with a radius.
        for (Vector4& p : planes)
            p /= glm::length(Vector3(p));
    }
    // Errs towards visible: a sphere just outside a corner of the volume can pass all six tests.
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
    if (a.mesh != b.mesh || a.subMesh != b.subMesh || a.indexStart != b.indexStart ||
        a.indexCount != b.indexCount || a.material->shader != b.material->shader)
        return false;
    return a.material->shader != ShaderKind::Water || a.material == b.material;
}

/// Appends `item` for the pieces of `sub` in view, each run of neighbouring pieces as one item, or
/// whole when the sub-mesh has no pieces.
template <typename Visible>
void AppendInView(std::vector<DrawItem>& out, DrawItem item, const SubMesh& sub,
                  const std::vector<MeshPiece>& pieces, const Visible& visible) {
    bool hasPieces = false;
    std::uint32_t runStart = 0, runEnd = 0;
    auto endRun = [&] {
        if (runEnd > runStart) {
            item.indexStart = runStart;
            item.indexCount = runEnd - runStart;
            out.push_back(item);
        }
        runStart = runEnd = 0;
    };
    for (const MeshPiece& piece : pieces) {
        // The pieces of all sub-meshes share one list; a piece belongs to the sub-mesh whose index
        // range holds its first index.
        if (piece.indexStart < sub.indexStart || piece.indexStart >= sub.indexStart + sub.indexCount)
            continue;
        hasPieces = true;
        if (!visible(piece.bounds)) {
            endRun();
            continue;
        }
        // A gap in the indices starts a new run. With pieces at 0, 30 and 60 of 30 indices each,
        // all in view give one item of 90; hiding the middle one gives two items of 30. A piece at
        // index 0 skips this branch after a reset, when runStart is already 0.
        if (runEnd != piece.indexStart) {
            endRun();
            runStart = piece.indexStart;
        }
        runEnd = piece.indexStart + piece.indexCount;
    }
    endRun();
    // A sub-mesh whose pieces are all out of view adds nothing; only one without pieces is drawn
    // whole.
    if (!hasPieces) out.push_back(item);
}

/// The coarsest stand-in of `mesh` whose deviation, `pixelsPerUnit` on screen, stays within the
/// limit; the mesh itself when none does.
const Mesh& LevelOfDetail(const Mesh& mesh, float pixelsPerUnit) {
    const Mesh* chosen = &mesh;
    for (const MeshLod& lod : mesh.lods)
        if (lod.deviation * pixelsPerUnit <= RenderQueue::MaxLodPixels) chosen = lod.mesh.get();
    return *chosen;
}

} // namespace

void RenderQueue::Build(const Camera& camera, int pixelHeight) {
    scratch_.clear();
    opaque_.clear();
    transparent_.clear();
    culled_ = 0;
    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 projection = camera.projectionMatrix();
    const Frustum frustum(projection * view);
    // Pixels one world unit covers at view depth 1 (or at any depth, seen orthographically).
    const float pixelsAtUnitDepth =
        projection[1][1] * 0.5f * static_cast<float>(pixelHeight > 0 ? pixelHeight : camera.pixelHeight());

    for (const MeshRenderer* renderer : RenderWorld::meshRenderers()) {
        if (!camera.DrawsLayer(renderer->gameObject().layer())) continue;
        const Mesh* mesh = renderer->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Matrix4& model = renderer->transform().localToWorldMatrix();
        // The largest axis scale keeps the bounding sphere around the mesh when the scale is
        // uneven.
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        // Water moves its vertices up and down by up to its wave height, in world space.
        float waves = 0.f;
        for (int m = 0; m < renderer->materialCount(); ++m)
            if (const Material& material = renderer->sharedMaterial(m); material.shader == ShaderKind::Water)
                waves = std::max(waves, std::abs(material.waveHeight));
        // The sphere's radius is half the box's diagonal, about 0.87 for a unit cube. The same
        // test serves the whole mesh and its pieces.
        auto visible = [&](const Bounds& local) {
            const Vector3 centre(model * Vector4(local.center(), 1.f));
            return frustum.SphereVisible(centre, glm::length(local.size()) * 0.5f * scale + waves);
        };
        if (!visible(mesh->bounds())) {
            ++culled_;
            continue;
        }
        const Vector3 centre(model * Vector4(mesh->bounds().center(), 1.f));
        const float depth = (view * Vector4(centre, 1.f)).z;
        if (!mesh->lods.empty()) {
            // Its nearest point sets how large it looks.
            const float nearest =
                std::max(depth - glm::length(mesh->bounds().size()) * 0.5f * scale, camera.nearClipPlane);
            // Clamping to the near plane keeps the divisor positive when the camera is inside the
            // sphere. From here on sub-meshes and pieces come from the chosen mesh, while depth
            // stays that of the original.
            mesh = &LevelOfDetail(*mesh, pixelsAtUnitDepth * scale / (camera.orthographic ? 1.f : nearest));
        }
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Sub-meshes beyond the last material reuse it: three sub-meshes with two materials
            // take 0, 1, 1. Without materials the index is 0, which sharedMaterial answers with
            // the default.
            const int materialIndex = std::min(s, std::max(0, renderer->materialCount() - 1));
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = s;
            item.material = &renderer->sharedMaterial(materialIndex);
            item.model = model;
            item.depth = depth;
            item.sortingOrder = renderer->sortingOrder;
            item.layer = renderer->gameObject().layer();
            const SubMesh sub = mesh->GetSubMesh(s);
            item.indexStart = sub.indexStart;
            item.indexCount = sub.indexCount;
            AppendInView(scratch_, item, sub, mesh->pieces, visible);
        }
    }

    // Opaque items first, grouped; then transparent ones, back to front.
    order_.resize(scratch_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    // Comparing positions last makes the order total, so equal items keep their order although
    // std::sort is not stable. The index range comes before the material so that opaque items
    // differing only in material stay neighbours and can share a batch.
    std::sort(order_.begin(), order_.end(), [&](int ia, int ib) {
        const DrawItem& a = scratch_[ia];
        const DrawItem& b = scratch_[ib];
        if (a.material->transparent != b.material->transparent) return !a.material->transparent;
        if (a.material->transparent) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;
            return ia < ib;
        }
        return std::make_tuple(ShaderRank(*a.material), a.mesh, a.subMesh, a.indexStart, a.material, ia) <
               std::make_tuple(ShaderRank(*b.material), b.mesh, b.subMesh, b.indexStart, b.material, ib);
    });
    items_.clear();
    for (int i : order_)
        items_.push_back(scratch_[i]);

    // A batch is a consecutive stretch of items_, so comparing with the first item of the last
    // batch is enough. Transparent items are never merged, which keeps their sorted order.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const DrawItem& item = items_[i];
        if (item.material->transparent) {
            transparent_.push_back(
                {item.mesh, item.subMesh, item.indexStart, item.indexCount, item.material, i, 1});
        } else if (!opaque_.empty() && SameBatch(items_[opaque_.back().first], item)) {
            ++opaque_.back().count;
        } else {
            opaque_.push_back(
                {item.mesh, item.subMesh, item.indexStart, item.indexCount, item.material, i, 1});
        }
    }
}

} // namespace engine
