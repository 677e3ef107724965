/*
 * Tracks press and hover from pointer events and tints a graphic to match. The handlers change
 * only the recorded input and then call RefreshState, which works out the state afresh and starts
 * a fade when it differs from the one last shown. Enabling applies the tint at once, and disabling
 * forgets the input and resets the tint. Button adds a click that runs its event if the widget is
 * usable at that moment.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

ENGINE_ENUM_NAMES(engine::Selectable::Transition, {engine::Selectable::Transition::None, "None"},
                  {engine::Selectable::Transition::ColorTint, "ColorTint"});

namespace engine {

ENGINE_REGISTER_TYPE(Selectable, "Selectable") {
    type.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("colorMultiplier", &Selectable::colorMultiplier)
        .Field("fadeDuration", &Selectable::fadeDuration);
}

ENGINE_REGISTER_TYPE(Button, "Button") {
    type.Base<Selectable>().Field("onClick", &Button::onClick);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A pointer that slides off while held still reads as
    // Pressed, because OnPointerExit leaves pointerDown_ alone.
    if (!isInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (!pointersInside_.empty()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState state = currentSelectionState();
    // shown_ starts as Normal, so without shownOnce_ a first refresh in that state would be
    // skipped and normalColor not applied.
    if (shownOnce_ && state == shown_ && !instant) return;
    shown_ = state;
    shownOnce_ = true;
    Graphic* graphic = targetGraphic.get();
    if (!graphic || transition != Transition::ColorTint) return;
    Color c = normalColor;
    switch (state) {
    case SelectionState::Normal:
        c = normalColor;
        break;
    case SelectionState::Highlighted:
        c = highlightedColor;
        break;
    case SelectionState::Pressed:
        c = pressedColor;
        break;
    case SelectionState::Disabled:
        c = disabledColor;
        break;
    }
    graphic->CrossFadeColor(c * colorMultiplier, instant ? 0.f : fadeDuration, true);
}

void Selectable::OnEnable() {
    RefreshState(true);
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    // Pointers recorded before the disable must not leave the widget highlighted when it is
    // enabled again.
    pointersInside_.clear();
    if (Graphic* graphic = targetGraphic.get(); graphic && transition == Transition::ColorTint)
        graphic->CrossFadeColor(Color(1.f), 0.f, true);
    shownOnce_ = false;
}

void Selectable::Update() {
    // Catches changes of `interactable` and of canvas groups above.
    RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData& event) {
    // An id is held once however often it enters. With mouse and finger both inside, the finger
    // leaving still leaves the mouse, so the state stays Highlighted.
    if (std::find(pointersInside_.begin(), pointersInside_.end(), event.pointerId) == pointersInside_.end())
        pointersInside_.push_back(event.pointerId);
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData& event) {
    std::erase(pointersInside_, event.pointerId);
    RefreshState(false);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Asks for the current value rather than shown_, so a change made since the last Update
    // already blocks the click.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
