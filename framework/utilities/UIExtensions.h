#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Bounds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace tarvix::common {

/// Scrolling a vertical scroll view so that one of its rows sits in the middle. Each call lays
/// out the canvases first, so rows made in the same frame are measured where they will be.
class UIExtensions {
public:
    /// The axis-aligned box, in `target`'s local space, around `source`'s four world corners; the
    /// zero box when `source` is null.
    static engine::Bounds TransformBoundsTo(const engine::RectTransform* source,
                                            const engine::Transform& target);
    /// `distance` (viewport units along `axis`) as a change of normalised scroll position: divided
    /// by how much longer the content is than the viewport. 0 when the content is not longer (it
    /// cannot scroll), or when the scroll view has no rectangle at all.
    static float NormalizeScrollDistance(const engine::ScrollRect& scroll, engine::RectTransform::Axis axis,
                                         float distance);
    /// Scrolls at once so that `target` is vertically centred in the viewport, as far as the
    /// content allows (the position is clamped to 0..1).
    static void ScrollToCenter(engine::ScrollRect& scroll, const engine::RectTransform& target);
    /// A routine that moves the vertical position towards the centring one (computed once) by at
    /// most game delta time × `speed` per frame, until it is within 0.01 of it; the last step is not
    /// snapped. Ends at once when either is gone, and early when the scroll view is destroyed. Start
    /// it on a behaviour (or co_await it inside one's routine).
    static engine::Routine ScrollToCenterSmooth(engine::Ref<engine::ScrollRect> scroll,
                                                engine::Ref<engine::RectTransform> target, float speed);

private:
    /// The vertical normalised position that centres `target`, clamped to 0..1.
    static float CenteredPosition(engine::ScrollRect& scroll, const engine::RectTransform& target);
};

} // namespace tarvix::common
