#pragma once

#include "engine/core/Bounds.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

/// Draws the mesh of the MeshFilter on its object with its materials.
class MeshRenderer : public Renderer {
public:
    /// The drawn mesh (the MeshFilter's), or null.
    const Mesh* mesh() const;
    /// World-space box around the drawn mesh; empty without one.
    Bounds worldBounds() const;
};

} // namespace engine
