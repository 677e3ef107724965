/*
 * Keeps a GL copy of each drawn mesh and one instance buffer shared by them all. VertexArray
 * returns the cached vertex array while the mesh's version matches the uploaded one, and otherwise
 * fills the buffers again. The GL names live in the mesh itself, while a set of uploaded meshes
 * lets ReleaseAll find them. These calls need the GL context that made the objects to be current.
 */
#include "engine/render/GpuMeshes.h"

#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

struct GpuState {
    std::unordered_set<const Mesh*> uploaded;
    GLuint instanceBuffer = 0;
};

GpuState& Gpu() {
    static GpuState state;
    return state;
}

// Describes one instance as 29 floats (116 bytes) read from the buffer bound to GL_ARRAY_BUFFER.
// An attribute holds at most four floats, so matrices are passed by column: the model matrix
// starts at floats 0, 4, 8 and 12, the normal matrix at 16, 19 and 22, and the colour at 25.
void DescribeInstanceAttributes() {
    constexpr GLsizei stride = GpuMeshes::InstanceFloats * sizeof(float);
    auto attribute = [&](GLuint location, GLint size, std::size_t offsetFloats) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column)
        attribute(3 + column, 4, column * 4);
    for (GLuint column = 0; column < 3; ++column)
        attribute(7 + column, 3, 16 + column * 3);
    attribute(10, 4, 25);
}

} // namespace

unsigned GpuMeshes::InstanceBuffer() {
    GpuState& s = Gpu();
    if (!s.instanceBuffer) glGenBuffers(1, &s.instanceBuffer);
    return s.instanceBuffer;
}

unsigned GpuMeshes::VertexArray(const Mesh& mesh) {
    if (mesh.vao_ && mesh.uploadedVersion_ == mesh.version_) return mesh.vao_;
    GpuState& s = Gpu();
    // A changed mesh keeps its GL names and only has their contents replaced, so a vertex array
    // handed out earlier stays valid.
    if (!mesh.vao_) {
        glGenVertexArrays(1, &mesh.vao_);
        glGenBuffers(1, &mesh.vbo_);
        glGenBuffers(1, &mesh.ibo_);
        s.uploaded.insert(&mesh);
    }
    const std::size_t count = mesh.vertices.size();
    std::vector<float> interleaved;
    interleaved.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = mesh.vertices[i];
        // Missing normals point up and missing uvs are zero, so shorter lists are never read past
        // their end.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0.f, 1.f, 0.f);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Bound before the rest because the vertex array records the attribute pointers and the index
    // buffer binding made below.
    glBindVertexArray(mesh.vao_);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo_);
    // Indices past the vertex list would read outside the buffer: draw nothing for them.
    std::vector<std::uint32_t> indices(mesh.indices);
    for (auto& index : indices)
        if (index >= count) index = 0;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Each attribute pointer captures the buffer bound at that moment, so the instance buffer has
    // to replace the vertex buffer before this call.
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer());
    DescribeInstanceAttributes();
    glBindVertexArray(0);
    mesh.uploadedVersion_ = mesh.version_;
    return mesh.vao_;
}

void GpuMeshes::Release(const Mesh& mesh) {
    // A mesh that was never uploaded, or is already released, makes no GL call.
    if (!mesh.vao_) return;
    glDeleteVertexArrays(1, &mesh.vao_);
    glDeleteBuffers(1, &mesh.vbo_);
    glDeleteBuffers(1, &mesh.ibo_);
    mesh.vao_ = mesh.vbo_ = mesh.ibo_ = 0;
    mesh.uploadedVersion_ = 0;
    Gpu().uploaded.erase(&mesh);
}

void GpuMeshes::ReleaseAll() {
    GpuState& s = Gpu();
    // Release erases from the set, which would invalidate the iterator of a loop over it, so the
    // loop runs over a copy.
    const std::vector<const Mesh*> meshes(s.uploaded.begin(), s.uploaded.end());
    for (const Mesh* mesh : meshes)
        Release(*mesh);
    if (s.instanceBuffer) glDeleteBuffers(1, &s.instanceBuffer);
    // Zero makes InstanceBuffer generate a new one on next use; the vertex arrays that pointed at
    // the old buffer are already gone.
    s.instanceBuffer = 0;
}

} // namespace engine
