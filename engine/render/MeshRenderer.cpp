/*
 * Finds the mesh through the MeshFilter on the same object at each call instead of keeping a
 * pointer, so a swapped mesh counts at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = mesh();
    return m ? m->bounds().Transformed(transform().localToWorldMatrix()) : Bounds{};
}

ENGINE_REGISTER_TYPE(MeshRenderer, "MeshRenderer") {
    type.Base<Renderer>();
}

} // namespace engine
