#pragma once

namespace engine {

class Mesh;

/// The GL copies of meshes (engine-internal): uploaded on first draw, re-uploaded after
/// Mesh::MarkChanged, deleted with the mesh or with the GL context.
class GpuMeshes {
public:
    /// Interleaved vertex layout: position 0, normal 1, uv 2; per-instance model matrix 3..6,
    /// normal matrix 7..9, colour 10 from the instance buffer.
    static constexpr int InstanceFloats = 16 + 9 + 4;

    /// The vertex array of `mesh`, uploading it when needed (a GL context must be current).
    static unsigned VertexArray(const Mesh& mesh);
    /// The buffer that VertexArray's instance attributes read from.
    static unsigned InstanceBuffer();
    /// Deletes the GL copy of one mesh (from its destructor).
    static void Release(const Mesh& mesh);
    /// Deletes every GL copy and the instance buffer (before the context goes away).
    static void ReleaseAll();
};

} // namespace engine
