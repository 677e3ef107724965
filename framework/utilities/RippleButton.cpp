/*
 * Drives a button's press scaling, click and tint. Pointer down starts the growing routine,
 * pointer up stops it and puts the resting scale back at once, and a click plays the sound, runs
 * the action and updates the tint. canAct gates both press and click. The scaling routines share
 * one handle, so each start stops the previous one first and two never write the scale together.
 */
#include "framework/utilities/RippleButton.h"

#include "framework/sound/SoundManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ActionRegistry.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(RippleButton, "RippleButton") {
    type.Field("invokeOnce", &RippleButton::invokeOnce)
        .Field("activeScale", &RippleButton::activeScale)
        .Field("interactable", &RippleButton::interactable)
        .Field("playSoundClick", &RippleButton::playSoundClick)
        .Field("onClick", &RippleButton::onClick);
}
ENGINE_REGISTER_ACTION(RippleButton, ResetInvokeState);
ENGINE_REGISTER_ACTION(RippleButton, Click);

void RippleButton::Start() {
    baseScale = transform().localScale();
    RefreshLook();
}

void RippleButton::OnEnable() {
    invoked = false;
    RefreshLook();
}

void RippleButton::ResetInvokeState() {
    invoked = false;
    RefreshLook();
}

void RippleButton::RefreshLook() {
    const engine::Color tint = canAct() ? engine::Color(1.f) : InactiveTint;
    for (engine::Graphic* graphic : gameObject().GetComponentsInChildren<engine::Graphic>(true))
        graphic->CrossFadeColor(tint, ZoomInTime);
}

void RippleButton::OnPointerDown(engine::PointerEventData&) {
    if (!canAct()) return;
    StopCoroutine(scaling_);
    scaling_ = StartCoroutine(ScaleOver(baseScale, baseScale * activeScale, ZoomOutTime));
}

void RippleButton::OnPointerUp(engine::PointerEventData&) {
    // There is no canAct check here, so a button made inactive while held still returns to its
    // resting size.
    StopCoroutine(scaling_);
    scaling_ = {};
    transform().SetLocalScale(baseScale);
}

void RippleButton::OnPointerClick(engine::PointerEventData&) {
    Click();
}

void RippleButton::Click() {
    if (!canAct()) return;
    if (playSoundClick) SoundManager::Instance().PlaySoundButtonClick();
    onClick.Invoke();
    // Set on each click, but canAct looks at it only when invokeOnce is on, so a repeatable button
    // stays live.
    invoked = true;
    RefreshLook();
}

void RippleButton::StartExit() {
    StopCoroutine(scaling_);
    scaling_ = StartCoroutine(ScaleOver(baseScale * activeScale, baseScale, ZoomInTime));
}

engine::Routine RippleButton::ScaleOver(engine::Vector3 from, engine::Vector3 to, float seconds) {
    float elapsed = 0.f;
    while (elapsed < seconds) {
        const float step = engine::Time::unscaledDeltaTime();
        elapsed += step;
        // With a resting scale of 1, activeScale 1.2 and a first step of 0.02 s, elapsed / seconds
        // is 0.2 and the scale 1.04.
        transform().SetLocalScale(engine::Lerp(from, to, elapsed / seconds));
        co_await engine::WaitRealtime(step);
    }
}

} // namespace tarvix::common
