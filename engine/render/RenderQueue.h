#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Mesh;

/// One sub-mesh of one renderer to draw.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    /// The indices to draw: the sub-mesh's, or the run of its pieces in view.
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    const Material* material = nullptr;
    Matrix4 model{1.f};
    /// Distance in front of the camera (transparent surfaces draw farthest first).
    float depth = 0.f;
    int sortingOrder = 0;
    /// The renderer's object's layer (the figures count triangles per layer).
    int layer = 0;
};

/// Items drawn by one instanced call: same mesh, sub-mesh and shader (and, for water, the same
/// material, whose settings are uniforms); each instance brings its own matrix and colour.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    const Material* material = nullptr; // the first item's
    int first = 0;                      // index into items()
    int count = 0;
};

/// What one camera draws this frame, worked out on the CPU (and so testable headless): enabled mesh
/// renderers on layers the camera does not draw, or outside its view, are left out (and so are the
/// pieces of a large mesh that are out of view), opaque items are sorted
/// by shader, mesh and sub-mesh and grouped into instanced batches, transparent ones are sorted back to
/// front. A mesh with coarser stand-ins draws the coarsest whose surface strays from the shape by at
/// most `MaxLodPixels` on screen.
class RenderQueue {
public:
    static constexpr float MaxLodPixels = 0.5f;

    /// `pixelHeight` is the height of the picture drawn (the scene may be drawn smaller than the
    /// window); 0 means the camera's.
    void Build(const Camera& camera, int pixelHeight = 0);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawBatch>& opaqueBatches() const { return opaque_; }
    /// One item each, in drawing order.
    const std::vector<DrawBatch>& transparentBatches() const { return transparent_; }
    int culledCount() const { return culled_; }

private:
    std::vector<DrawItem> items_;
    std::vector<DrawBatch> opaque_;
    std::vector<DrawBatch> transparent_;
    std::vector<int> order_;
    std::vector<DrawItem> scratch_;
    int culled_ = 0;
};

} // namespace engine
