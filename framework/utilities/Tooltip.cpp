/*
 * Shows a bubble through one coroutine that spans several frames: fill and activate, let the
 * layout settle, correct the position, wait, hide, notify. The bubble's active state doubles as
 * the busy flag that Show tests. The references are fetched again after each wait, because their
 * objects may be gone by then.
 */
#include "framework/utilities/Tooltip.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <limits>

namespace tarvix::common {

ENGINE_REGISTER_TYPE(Tooltip, "Tooltip") {
    type.Field("tooltip", &Tooltip::tooltip)
        .Field("content", &Tooltip::content)
        .Field("point", &Tooltip::point);
}

Tooltip* Tooltip::Instance() {
    if (!instance) instance = engine::FindObjectOfType<Tooltip>();
    return instance.get();
}

void Tooltip::Show(const std::string& text, const engine::Vector3& position, float seconds,
                   Complete complete) {
    engine::RectTransform* bubble = tooltip.get();
    if (!bubble) {
        engine::Log::Error("{}: the tooltip has no bubble", name());
        return;
    }
    // A request dropped here never has its `complete` called.
    if (bubble->gameObject().activeSelf()) return;
    StartCoroutine(ShowRoutine(text, position, seconds, std::move(complete)));
}

// Text and callback are taken by value because the coroutine outlives the call to Show, whose
// references may no longer be valid after the first wait.
engine::Routine Tooltip::ShowRoutine(std::string text, engine::Vector3 position, float seconds,
                                     Complete complete) {
    if (engine::Text* label = content.get()) label->text = text;
    if (engine::RectTransform* arrow = point.get()) arrow->gameObject().SetActive(true);
    if (engine::RectTransform* bubble = tooltip.get()) bubble->gameObject().SetActive(true);
    transform().SetPosition(position);
    co_await engine::EndOfFrame();

    // Hidden and shown again, so that its layout is rebuilt for the new text.
    if (engine::RectTransform* bubble = tooltip.get()) {
        bubble->gameObject().SetActive(false);
        bubble->gameObject().SetActive(true);
    }
    co_await engine::EndOfFrame();

    // Waits for the second frame end because the bubble's width depends on the new text.
    if (engine::RectTransform* bubble = tooltip.get()) KeepInsideCanvas(*bubble);
    if (engine::RectTransform* arrow = point.get()) {
        engine::Vector3 at = arrow->transform().position();
        // Only x is put back to the requested place, since the shift can carry the arrow along;
        // its height stays.
        at.x = position.x;
        arrow->transform().SetPosition(at);
    }
    co_await engine::Wait(seconds);

    if (engine::RectTransform* bubble = tooltip.get()) bubble->gameObject().SetActive(false);
    if (engine::RectTransform* arrow = point.get()) arrow->gameObject().SetActive(false);
    // Called last, with bubble and arrow already hidden, so the callback can call Show again and
    // be accepted.
    if (complete) complete();
}

void Tooltip::KeepInsideCanvas(engine::RectTransform& bubble) {
    engine::Canvas* canvas = bubble.gameObject().GetComponentInParent<engine::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    engine::RectTransform* area = canvas ? canvas->rectTransform() : nullptr;
    if (!area) return;
    // Brings pending layout up to date before the corners are read.
    engine::Canvas::ForceUpdateCanvases();
    // The bubble's edges in canvas units, measured from the canvas centre.
    const engine::Rect areaRect = area->rect();
    engine::Vector3 corners[4];
    bubble.GetWorldCorners(corners);
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const engine::Vector3& corner : corners) {
        // Taking the extremes of all four corners keeps the edges right for a rotated or mirrored
        // bubble.
        const float x = area->WorldToLocal(engine::Vector2(corner)).x - areaRect.center().x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // On a canvas 1080 wide, half is 540, and a right edge at 600 gives a shift of −60. A bubble
    // that sticks out on both sides is aligned to the right edge.
    const float half = areaRect.width * 0.5f;
    float shift = 0.f;
    if (right > half)
        shift = half - right;
    else if (left < -half)
        shift = -half - left;
    if (shift == 0.f) return;
    const engine::Transform& canvasSpace = area->transform();
    // Subtracting the transformed origin cancels the canvas position and leaves the shift with the
    // canvas's scale and rotation.
    const engine::Vector3 worldShift =
        canvasSpace.TransformPoint({shift, 0.f, 0.f}) - canvasSpace.TransformPoint({});
    bubble.transform().SetPosition(bubble.transform().position() + worldShift);
}

} // namespace tarvix::common
