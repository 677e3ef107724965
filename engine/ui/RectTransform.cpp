/*
 * Turns anchors, pivot, offset and size into a rectangle and keeps the Transform's local x and y
 * in step with it. Sizes are pulled from the parent through rect(); positions are written by
 * SyncTransform, which works from the topmost rectangle down and has to run before a world matrix
 * is read. Moves made on the Transform flow back into anchoredPosition, found by comparing with
 * the last value written. A static pass number shared by all instances lets results be reused
 * while a SteadyScope lives.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectTransform, "RectTransform") {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Awake() {
    SyncSelf();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    if (!parent) return nullptr;
    // A hit needs the same parent and a live cached component; a parent without one is searched
    // again on each call.
    if (parent == cachedParentTransform_)
        if (RectTransform* cached = cachedParent_.get()) return cached;
    RectTransform* found = parent->gameObject().GetComponent<RectTransform>();
    cachedParentTransform_ = parent;
    cachedParent_ = found;
    return found;
}

RectTransform::SteadyScope::SteadyScope() : outermost_(steadyPass_ == 0) {
    // A nested scope keeps the outer pass number, so results cached so far stay usable until the
    // outermost scope ends.
    if (!outermost_) return;
    if (++lastPass_ == 0) ++lastPass_; // 0 means "no pass"
    steadyPass_ = lastPass_;
}

RectTransform::SteadyScope::~SteadyScope() {
    if (outermost_) steadyPass_ = 0;
}

Rect RectTransform::rect() const {
    if (steadyPass_ != 0 && rectPass_ == steadyPass_) return cachedRect_;
    AdoptTransformMove();
    Vector2 parentSize(0.f);
    if (RectTransform* parent = parentRectTransform(); parent && !drivenByCanvas_)
        parentSize = parent->size();
    const Vector2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    const Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (steadyPass_ != 0) {
        cachedRect_ = r;
        rectPass_ = steadyPass_;
    }
    return r;
}

void RectTransform::AdoptTransformMove() const {
    if (!written_ || drivenByCanvas_) return;
    const Vector3& local = transform().localPosition();
    const Vector2 now(local.x, local.y);
    if (now == writtenLocal_) return;
    const_cast<RectTransform*>(this)->anchoredPosition += now - writtenLocal_;
    // Moves the baseline along with the offset, or the next call would add the same move again:
    // from 10 to 15 adds 5 once.
    writtenLocal_ = now;
}

void RectTransform::SyncSelf() const {
    AdoptTransformMove();
    if (drivenByCanvas_) return;
    RectTransform* parent = parentRectTransform();
    if (!parent) return;
    const Rect pr = parent->rect();
    const Vector2 anchorLo = pr.min() + anchorMin * pr.size();
    const Vector2 anchorHi = pr.min() + anchorMax * pr.size();
    // A parent spanning -200 to 200, with anchors 0 and 1, pivot 0.5 and offset 10, gives -200 +
    // 400 * 0.5 + 10 = 10.
    const Vector2 local = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    Transform& t = transform();
    const Vector3& current = t.localPosition();
    if (current.x != local.x || current.y != local.y) t.SetLocalPosition(Vector3(local, current.z));
    writtenLocal_ = local;
    written_ = true;
}

void RectTransform::SyncTransform() const {
    if (steadyPass_ != 0 && syncPass_ == steadyPass_) return;
    if (RectTransform* parent = parentRectTransform()) parent->SyncTransform();
    SyncSelf();
    syncPass_ = steadyPass_;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = Vector3(r.x, r.y, 0.f);
    corners[1] = Vector3(r.x, r.yMax(), 0.f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.f);
    corners[3] = Vector3(r.xMax(), r.y, 0.f);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    SyncTransform();
    GetLocalCorners(corners);
    const Matrix4& m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3(m * Vector4(corners[i], 1.f));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 lo(c[0]), hi(c[0]);
    // Rotation can put any corner at an extreme, so all four are compared.
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vector2(c[i]));
        hi = glm::max(hi, Vector2(c[i]));
    }
    return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::WorldToLocal(Vector2 world) const {
    SyncTransform();
    const Vector3 p = transform().InverseTransformPoint(Vector3(world, transform().position().z));
    return Vector2(p);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize(0.f);
    if (RectTransform* parent = parentRectTransform()) parentSize = parent->size();
    // Anchors 0 and 1 in a parent 300 wide, with a wanted size of 250, give sizeDelta -50.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize[i];
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    // A pending move is taken in before the offset is overwritten; adopted later, it would be
    // added on top of the new inset.
    AdoptTransformMove();
    const int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    const bool fromMax = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromMax ? 1.f : 0.f;
    anchorMin[i] = anchorMax[i] = anchor;
    sizeDelta[i] = size;
    // Right edge, inset 10, size 50, pivot 0.5: -10 - 25 = -35, so the right side ends 10 inside
    // the parent's.
    anchoredPosition[i] = fromMax ? -inset - size * (1.f - pivot[i]) : inset + size * pivot[i];
}

} // namespace engine
