/*
 * Collects interface geometry into batches, starting a new one when the texture or clip rectangle
 * changes. SetState only notes the state; the next AddQuad or AddFan opens the batch through
 * Current, so a state without geometry leaves no empty batch. Batches keep the order of the calls,
 * and Clear hands their buffers to spare_ for reuse.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::SetState(void* texture, const Rect* clip) {
    const bool clipped = clip != nullptr;
    const Rect r = clip ? *clip : Rect{};
    if (texture == texture_ && clipped == clipped_ && (!clipped || r == clip_)) return;
    texture_ = texture;
    clipped_ = clipped;
    clip_ = r;
    stateChanged_ = true;
}

UiBatch& UiDrawList::Current() {
    if (stateChanged_ || batches_.empty()) {
        UiBatch b;
        if (!spare_.empty()) {
            b = std::move(spare_.back());
            spare_.pop_back();
        }
        // A spare batch still carries its old texture and clip, so all three must be set.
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
    // Indices count from the start of their own batch: a second quad has base 4 and adds 4, 5, 6
    // and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    b.vertices.insert(
        b.vertices.end(),
        {{p[0], uv[0], color}, {p[1], uv[1], color}, {p[2], uv[2], color}, {p[3], uv[3], color}});
    b.indices.insert(b.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiDrawList::AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
                        const Color& color) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    UiBatch& b = Current();
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        b.vertices.push_back({points[i], uvs[i], color});
    // Five points give three triangles: 0-1-2, 0-2-3 and 0-3-4.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        b.indices.push_back(base);
        b.indices.push_back(base + i);
        b.indices.push_back(base + i + 1);
    }
}

void UiDrawList::Clear() {
    // The interface is built again every frame: its batches keep their memory for the next.
    for (UiBatch& b : batches_) {
        b.vertices.clear();
        b.indices.clear();
        spare_.push_back(std::move(b));
    }
    batches_.clear();
    // clip_ may keep its old value, as it is not compared while clipped_ is false.
    texture_ = nullptr;
    clipped_ = false;
    stateChanged_ = true;
}

std::size_t UiDrawList::triangleCount() const {
    std::size_t n = 0;
    for (const UiBatch& b : batches_)
        n += b.indices.size() / 3;
    return n;
}

} // namespace engine
