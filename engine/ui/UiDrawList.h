#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <vector>

namespace engine {

/// One corner of a user-interface triangle: screen pixels (origin bottom left, y up), texture
/// coordinates and a colour that multiplies the texture.
struct UiVertex {
    Vector2 position{0.f};
    Vector2 uv{0.f};
    Color color{1.f};
};

/// Triangles that share one texture and one clip rectangle.
struct UiBatch {
    /// The texture to sample (an ImGui texture id); null draws flat colour.
    void* texture = nullptr;
    /// Pixels outside are not drawn.
    Rect clip;
    bool clipped = false;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// The geometry of one frame of user interface, back to front, independent of how it is drawn:
/// headless tests read it, the ImGui backend copies it into a draw list.
class UiDrawList {
public:
    /// Later geometry uses `texture` and the clip rectangle (none when `clip` is null).
    void SetState(void* texture, const Rect* clip);
    /// A quad from four corners in order (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color);
    /// A convex or star-shaped polygon as a fan around its first point.
    void AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, const Color& color);
    void Clear();

    const std::vector<UiBatch>& batches() const { return batches_; }
    /// Number of triangles in every batch.
    std::size_t triangleCount() const;

private:
    UiBatch& Current();
    std::vector<UiBatch> batches_;
    std::vector<UiBatch> spare_; // emptied batches of earlier frames, their memory kept
    void* texture_ = nullptr;
    Rect clip_;
    bool clipped_ = false;
    bool stateChanged_ = true;
};

} // namespace engine
