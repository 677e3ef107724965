#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A scroll view: `content` moves inside `viewport` (this object's rectangle when unset) when the
/// pointer drags it or the wheel turns. Give the viewport a RectMask2D (or Mask) to clip the
/// content. Positions are 0..1: vertical 0 shows the bottom of the content, 1 the top.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType {
        Unrestricted, // the content may move anywhere
        Elastic,      // past an edge it stretches, then springs back
        Clamped       // it stops at the edges
    };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the elastic spring takes to bring the content back.
    float elasticity = 0.1f;
    /// The content keeps moving after a drag and slows down.
    bool inertia = true;
    /// Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    /// Canvas units per step of the wheel.
    float scrollSensitivity = 40.f;
    /// Fires with the normalised position whenever the content moves.
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }
    /// Canvas units per second (inertia).
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0.f); }
    bool dragging() const { return dragging_; }
    /// The viewport, or this object's rectangle.
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect view;    // the viewport, in the content's parent space
        Rect content; // the content, grown to the view's size when smaller
    };
    bool Bounds_(Bounds& out) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    /// How far the content would have to move to respect the edges after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 contentPosition() const;
    void SetContentPosition(Vector2 position);
    Vector2 ToScrollSpace(Vector2 screen) const;

    Vector2 velocity_{0.f};
    bool dragging_ = false;
    Vector2 pointerStart_{0.f};
    Vector2 contentStart_{0.f};
    Vector2 previousPosition_{0.f};
    bool hasPrevious_ = false;
};

} // namespace engine
