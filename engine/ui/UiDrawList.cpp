/*
 * Collects triangles into batches that share one texture and clip. SetState only records the
 * wanted state; the next AddQuad or AddFan opens a batch for it through Current, so state changes
 * without geometry leave no empty batches behind.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::SetState(void* texture, const Rect* clip) {
    const bool clipped = clip != nullptr;
    const Rect r = clip ? *clip : Rect{};
    // Without clipping the rectangles are not compared, since they have no effect then.
    if (texture == texture_ && clipped == clipped_ && (!clipped || r == clip_)) return;
    texture_ = texture;
    clipped_ = clipped;
    clip_ = r;
    stateChanged_ = true;
}

UiBatch& UiDrawList::Current() {
    if (stateChanged_ || batches_.empty()) {
        UiBatch b;
        b.texture = texture_;
        b.clip = clip_;
        b.clipped = clipped_;
        batches_.push_back(std::move(b));
        stateChanged_ = false;
    }
    return batches_.back();
}

void UiDrawList::AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color) {
    UiBatch& b = Current();
    // Indices count from the start of the batch, so the base is read before the new vertices go
    // in.
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = 0; i < 4; ++i)
        b.vertices.push_back({p[i], uv[i], color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        b.indices.push_back(base + i);
}

void UiDrawList::AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
                        const Color& color) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    UiBatch& b = Current();
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        b.vertices.push_back({points[i], uvs[i], color});
    // Five points give three triangles: (0,1,2), (0,2,3) and (0,3,4).
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        b.indices.push_back(base);
        b.indices.push_back(base + i);
        b.indices.push_back(base + i + 1);
    }
}

void UiDrawList::Clear() {
    batches_.clear();
    texture_ = nullptr;
    clipped_ = false;
    // Makes the next geometry open a batch even if SetState finds nothing different.
    stateChanged_ = true;
}

std::size_t UiDrawList::triangleCount() const {
    std::size_t n = 0;
    for (const UiBatch& b : batches_)
        n += b.indices.size() / 3;
    return n;
}

} // namespace engine
