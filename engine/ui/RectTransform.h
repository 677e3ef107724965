#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

/// The rectangle of a user-interface object, placed relative to its parent's rectangle. It sits
/// next to the object's Transform: the rectangle fields decide the Transform's local x and y,
/// while rotation, scale and z stay the Transform's own. Moving the Transform directly (a tween,
/// `SetPosition`) is adopted into `anchoredPosition` the next time the rectangle is read or laid
/// out. Units are canvas units; the world space of a screen-space canvas is screen pixels with the
/// origin at the bottom left.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    /// Where the rectangle's corners hang in the parent's rectangle (0..1 of its size).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the rectangle that sits at the object's position (0..1 of its size).
    Vector2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchors' reference point.
    Vector2 anchoredPosition{0.f, 0.f};
    /// Size beyond the span of the anchors (the whole size when both anchors coincide).
    Vector2 sizeDelta{100.f, 100.f};

    /// The rectangle in local space, pivot at the origin.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    /// The rectangle this one is laid out in: the parent object's, when it has one.
    RectTransform* parentRectTransform() const;

    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    /// Axis-aligned bounds of the world corners (screen pixels on a screen-space canvas).
    Rect worldRect() const;
    /// Turns a world point (a screen pixel) into this rectangle's local space, through its pose.
    Vector2 WorldToLocal(Vector2 world) const;

    /// Keeps the anchors and changes `sizeDelta` so that the size along `axis` is `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent at `inset` from it, with `size` along that axis (what
    /// layout groups do to their children).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// Writes the local x and y that the rectangle describes into the Transform, first adopting
    /// any move made on the Transform since the last write. Parents are brought up to date first.
    void SyncTransform() const;

    void Awake() override;

    /// While one is alive, no rectangle changes its size, anchors or pivot and no transform is
    /// moved by other code: each rectangle is then worked out and synced once. The interface pass
    /// walks every element up to its root, again and again for deep trees otherwise.
    class SteadyScope {
    public:
        SteadyScope();
        ~SteadyScope();
        SteadyScope(const SteadyScope&) = delete;
        SteadyScope& operator=(const SteadyScope&) = delete;

    private:
        bool outermost_;
    };

private:
    friend class Canvas;
    friend class LayoutRebuilder;
    void SyncSelf() const;
    /// Adopts a move made on the Transform directly into anchoredPosition.
    void AdoptTransformMove() const;

    // The parent's rectangle, looked up once per parent: component lookups are the hot spot of layout.
    mutable const Transform* cachedParentTransform_ = nullptr;
    mutable Ref<RectTransform> cachedParent_;
    mutable Vector2 writtenLocal_{0.f};
    mutable bool written_ = false;
    // The steady pass that computed cachedRect_ / last synced this rectangle (0: none).
    mutable unsigned rectPass_ = 0;
    mutable unsigned syncPass_ = 0;
    mutable Rect cachedRect_;
    static inline unsigned steadyPass_ = 0; // the pass of the live SteadyScope, 0 without one
    static inline unsigned lastPass_ = 0;
    bool drivenByCanvas_ = false; // a root canvas places itself from the screen
};

} // namespace engine
