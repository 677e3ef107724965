/*
 * Moves content by changing its anchoredPosition, in response to dragging, the wheel, calls from
 * code and its own speed. All of these end in SetContentPosition, which holds back disabled axes
 * and fires onValueChanged. Edges are compared in the local space of the content's parent, in the
 * same units as anchoredPosition, so offsets can be added to it directly. During a drag LateUpdate
 * measures the speed; afterwards it uses that speed for inertia, or springs elastic content back
 * to the edge.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

ENGINE_ENUM_NAMES(engine::ScrollRect::MovementType,
                  {engine::ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                  {engine::ScrollRect::MovementType::Elastic, "Elastic"},
                  {engine::ScrollRect::MovementType::Clamped, "Clamped"});

namespace engine {

ENGINE_REGISTER_TYPE(ScrollRect, "ScrollRect") {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {

/// How far content dragged `overshoot` past an edge appears to go: less and less the further it is pulled.
float RubberDelta(float overshoot, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // The result approaches viewSize as its limit: in a view of 400, an overshoot of 100 shows as
    // about 48 and 200 as about 86.
    return (1.f - 1.f / (std::abs(overshoot) * 0.55f / viewSize + 1.f)) * viewSize *
           (overshoot < 0.f ? -1.f : 1.f);
}

/// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): smoothTime 0.1 and dt 0.02 make x 0.4 and decay about 0.67. It does
    // not exceed 1 however long the frame, which keeps the spring stable.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    return target + (change + temp) * decay;
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// The parent's space does not move with the content, so a drag does not disturb its own
// measurement.
Vector2 ScrollRect::ToScrollSpace(Vector2 screen) const {
    const RectTransform* c = content.get();
    const RectTransform* parent = c ? c->parentRectTransform() : nullptr;
    return parent ? parent->WorldToLocal(screen) : screen;
}

bool ScrollRect::Bounds_(Bounds& out) const {
    RectTransform* c = content.get();
    RectTransform* view = viewRect();
    if (!c || !view) return false;
    const RectTransform* parent = c->parentRectTransform();
    // The viewport need not be the content's parent, so both go through world space. All four
    // corners count because rotation can make any of them the extreme one.
    auto toSpace = [&](const RectTransform& r) {
        Vector3 corners[4];
        r.GetWorldCorners(corners);
        Vector2 lo(INFINITY), hi(-INFINITY);
        for (const Vector3& w : corners) {
            const Vector2 p = parent ? parent->WorldToLocal(Vector2(w)) : Vector2(w);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Rect::MinMax(lo, hi);
    };
    out.view = toSpace(*view);
    out.content = toSpace(*c);
    // Content smaller than the view behaves as if it were as large, hanging from its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = out.view.size()[axis] - out.content.size()[axis];
        if (excess <= 0.f) continue;
        float& pos = axis == 0 ? out.content.x : out.content.y;
        float& size = axis == 0 ? out.content.width : out.content.height;
        // Vertically, a view of 300 and content of 200 leave an excess of 100: pivot 1 grows the
        // rectangle downward, pivot 0 upward.
        pos -= excess * c->pivot[axis];
        size += excess;
    }
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!Bounds_(b)) return Vector2(0.f);
    Vector2 out(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        // With content 1000 and view 400, 600 are hidden; a content edge 150 below the view's then
        // gives 0.25. Content stretched past an edge gives values outside 0 to 1.
        const float hidden = b.content.size()[axis] - b.view.size()[axis];
        const float viewMin = b.view.min()[axis], contentMin = b.content.min()[axis];
        // With nothing hidden the ratio has no meaning, so the answer is just 1 or 0.
        if (hidden <= 0.001f)
            out[axis] = viewMin > contentMin + 0.001f ? 1.f : 0.f;
        else
            out[axis] = (viewMin - contentMin) / hidden;
    }
    return out;
}

// Each axis is applied on its own, so listeners may be called twice.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    Bounds b;
    if (!Bounds_(b)) return;
    const float hidden = b.content.size()[axis] - b.view.size()[axis];
    // The reverse of normalizedPosition: 0.25 of 600 hidden units puts the content's lower edge
    // 150 below the view's. The value is not clamped.
    const float wantedMin = b.view.min()[axis] - value * hidden;
    const float delta = wantedMin - b.content.min()[axis];
    if (std::abs(delta) < 1e-5f) return;
    Vector2 position = contentPosition();
    position[axis] += delta;
    const bool wasHorizontal = horizontal, wasVertical = vertical;
    // Setting a position is allowed on either axis, whatever the drag settings say.
    horizontal = vertical = true;
    SetContentPosition(position);
    horizontal = wasHorizontal;
    vertical = wasVertical;
}

Vector2 ScrollRect::contentPosition() const {
    const RectTransform* c = content.get();
    if (!c) return Vector2(0.f);
    c->rect(); // adopts moves made on its Transform
    return c->anchoredPosition;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 current = contentPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->anchoredPosition = position;
    c->SyncTransform();
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds b;
    if (!Bounds_(b)) return offset;
    const Vector2 lo = b.content.min() + delta, hi = b.content.max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        // Bounds_ makes the content at least as large as the view, so a gap opens at one end only.
        // A lower edge 30 inside the view gives -30.
        if (lo[axis] > b.view.min()[axis])
            offset[axis] = b.view.min()[axis] - lo[axis];
        else if (hi[axis] < b.view.max()[axis])
            offset[axis] = b.view.max()[axis] - hi[axis];
    }
    return offset;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!isActiveAndEnabled() || !content) return;
    pointerStart_ = ToScrollSpace(event.position);
    contentStart_ = contentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    // Measured from the start of the drag, not from the last event, so pointer travel beyond an
    // edge still counts on the way back.
    const Vector2 pointerDelta = ToScrollSpace(event.position) - pointerStart_;
    Vector2 position = contentStart_ + pointerDelta;
    const Vector2 offset = CalculateOffset(position - contentPosition());
    // Puts the content right at the edge; Elastic then gives part of it back. Pulled 100 too far
    // in a view of 400, it ends about 48 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds b;
        // The result can be ignored: where this fails, CalculateOffset has already returned zero
        // and b goes unused.
        Bounds_(b);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.f) position[axis] -= RubberDelta(offset[axis], b.view.size()[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = event.scrollDelta;
    // A wheel moves the only scrolling axis, whichever way it turns.
    if (vertical && !horizontal) {
        // The larger movement wins, so (3, 1) becomes (0, 3).
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    } else if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    // Turning the wheel away from the user shows what lies above: the content moves down.
    Vector2 position = contentPosition() + Vector2(delta.x, -delta.y) * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - contentPosition());
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.f);
    // Otherwise the first speed sample after enabling could be measured from a stale position.
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.f) return;
    const Vector2 offset = CalculateOffset(Vector2(0.f));
    if (!dragging_ && (offset != Vector2(0.f) || velocity_ != Vector2(0.f))) {
        Vector2 position = contentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity_[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.f) speed = 0.f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - contentPosition());
        SetContentPosition(position);
    }
    const Vector2 now = contentPosition();
    if (dragging_ && inertia && hasPrevious_) {
        const Vector2 measured = (now - previousPosition_) / dt;
        // Blends in a share of each sample to smooth the speed, 20% at dt 0.02. The cap at 1 keeps
        // long frames from overshooting the sample.
        velocity_ += (measured - velocity_) * std::min(1.f, dt * 10.f);
    }
    // Stored outside drags too, so a drag's first sample starts from the previous update.
    previousPosition_ = now;
    hasPrevious_ = true;
}

} // namespace engine
