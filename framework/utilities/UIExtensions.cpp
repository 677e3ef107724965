/*
 * Turns the gap between a row and the middle of the viewport into a vertical scroll position, then
 * jumps there or moves there frame by frame. Gaps are measured in the viewport's local space and
 * divided by the part of the content that does not fit. Both ways of scrolling take their goal
 * from CenteredPosition, which must lay out the canvases before it measures anything.
 */
#include "framework/utilities/UIExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tarvix::common {

engine::Bounds UIExtensions::TransformBoundsTo(const engine::RectTransform* source,
                                               const engine::Transform& target) {
    engine::Bounds box;
    if (!source) {
        box.min = box.max = engine::Vec3::zero;
        return box;
    }
    // If the source is rotated relative to the target, any corner can be the extreme one, so all
    // four are folded in.
    engine::Vector3 corners[4];
    source->GetWorldCorners(corners);
    for (const engine::Vector3& corner : corners)
        box.Encapsulate(target.InverseTransformPoint(corner));
    return box;
}

float UIExtensions::NormalizeScrollDistance(const engine::ScrollRect& scroll,
                                            engine::RectTransform::Axis axis, float distance) {
    const engine::RectTransform* view = scroll.viewRect();
    if (!view) return 0.f;
    const int a = axis == engine::RectTransform::Axis::Horizontal ? 0 : 1;
    const float contentExtent = TransformBoundsTo(scroll.content.get(), view->transform()).size()[a];
    const float hidden = contentExtent - view->rect().size()[a];
    // Content that fits the viewport has nowhere to scroll; dividing by its (negative or zero)
    // excess would flip the direction or give infinity.
    if (hidden <= 0.f) return 0.f;
    // Content of 1000 units in a viewport of 400 hides 600, so a distance of 150 becomes 0.25.
    return distance / hidden;
}

float UIExtensions::CenteredPosition(engine::ScrollRect& scroll, const engine::RectTransform& target) {
    engine::Canvas::ForceUpdateCanvases();
    const float current = scroll.verticalNormalizedPosition();
    const engine::RectTransform* view = scroll.viewRect();
    if (!view) return current;
    // A row below the middle gives a positive distance, which lowers the normalised position.
    const float distance = view->rect().center().y - TransformBoundsTo(&target, view->transform()).center().y;
    return std::clamp(
        current - NormalizeScrollDistance(scroll, engine::RectTransform::Axis::Vertical, distance), 0.f, 1.f);
}

void UIExtensions::ScrollToCenter(engine::ScrollRect& scroll, const engine::RectTransform& target) {
    scroll.SetVerticalNormalizedPosition(CenteredPosition(scroll, target));
}

engine::Routine UIExtensions::ScrollToCenterSmooth(engine::Ref<engine::ScrollRect> scroll,
                                                   engine::Ref<engine::RectTransform> target, float speed) {
    if (!scroll || !target) co_return;
    const float goal = CenteredPosition(*scroll, *target);
    // The reference is read again after every wait, because the scroll view may have been
    // destroyed meanwhile.
    while (engine::ScrollRect* s = scroll.get()) {
        const float current = s->verticalNormalizedPosition();
        if (std::abs(current - goal) < 0.01f) co_return;
        // The absolute value keeps the clamp's bounds in order even for a negative speed.
        const float step = std::abs(engine::Time::deltaTime() * speed);
        s->SetVerticalNormalizedPosition(current + std::clamp(goal - current, -step, step));
        co_await engine::NextFrame();
    }
}

} // namespace tarvix::common
