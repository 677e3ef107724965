#pragma once

#include "engine/core/Math.h"
#include "engine/core/Bounds.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A range of the index list drawn with one material (material i draws sub-mesh i).
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

/// A run of the index list inside one sub-mesh that the renderer leaves out on its own when it is
/// out of view: most of a large mesh such as the sea is off screen or behind the camera.
struct MeshPiece {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds; // of its vertices, refreshed by MarkChanged
};

class Mesh;

/// A coarser stand-in for a mesh, drawn while the mesh is so small on screen that the difference
/// stays under a pixel.
struct MeshLod {
    std::shared_ptr<const Mesh> mesh;
    /// How far its surface strays from the true shape at most, in the mesh's own units.
    float deviation = 0.f;
};

/// Triangles with normals and texture coordinates in the object's own space. Front faces follow
/// the world's left-handed numbers: cross(b - a, c - a) points out of the surface.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;
    /// Empty means one sub-mesh over every index.
    std::vector<SubMesh> subMeshes;
    /// Empty means the mesh is culled whole. Otherwise the pieces of a sub-mesh follow each other
    /// and cover all of it; a sub-mesh without pieces is culled whole.
    std::vector<MeshPiece> pieces;

    /// What made it: the primitive's description for content ("box", {"primitive": ...}), or null
    /// for meshes built in code. Behind a pointer so that the mesh's users need no JSON library.
    std::shared_ptr<const nlohmann::json> description;
    /// Coarser stand-ins, finest first, each with the same sub-meshes and pieces in the same order.
    std::vector<MeshLod> lods;

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    const Bounds& bounds() const { return bounds_; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    /// Call after changing the arrays: refreshes the bounds and re-uploads on the next draw.
    void MarkChanged();
    /// Normals from the triangles (flat per shared vertex, area weighted).
    void RecalculateNormals();
    /// Nearest front or back face hit by a ray in the mesh's own space within `maxDistance`.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;

    /// Bumped by MarkChanged; the renderer re-uploads when it differs from what it drew last.
    unsigned version() const { return version_; }

private:
    friend class GpuMeshes;
    Bounds bounds_;
    unsigned version_ = 1;
    // GL objects of the uploaded copy (0: not uploaded); owned by the renderer's cache.
    mutable unsigned vao_ = 0;
    mutable unsigned vbo_ = 0;
    mutable unsigned ibo_ = 0;
    mutable unsigned uploadedVersion_ = 0;
};

/// Meshes are shared read-only between renderers; build a new one to change a shape.
using MeshHandle = std::shared_ptr<const Mesh>;

} // namespace engine
