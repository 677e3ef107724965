#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace tarvix::common {

/// A pressable button that grows while pressed (on real time, so it works in a frozen match),
/// plays the button sound and runs `onClick` when clicked. Its object (or a child) needs a graphic
/// that the pointer can hit. Content: {"$type": "RippleButton", "onClick": [{"target": {"ref": ...},
/// "method": "OnCloseButtonClicked"}]}.
class RippleButton : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    /// Seconds the press takes to reach the pressed scale.
    static constexpr float ZoomOutTime = 0.1f;
    /// Seconds StartExit takes to shrink back to the resting scale.
    static constexpr float ZoomInTime = 0.1f;
    /// The tint of a button that cannot act (spent once-only, or not interactable), over its
    /// graphics and those of its children, so that it never looks live.
    static constexpr engine::Color InactiveTint{0.55f, 0.55f, 0.55f, 0.6f};

    /// The click action may fire only once while the button stays enabled.
    bool invokeOnce = false;
    /// Scale factor reached while pressed.
    float activeScale = 1.2f;
    /// The button reacts at all.
    bool interactable = true;
    /// A click plays the button sound.
    bool playSoundClick = true;
    /// What a click does.
    engine::UiEvent<> onClick;

    /// The action has fired since the button was last enabled.
    bool invoked = false;
    /// The resting scale, taken when the button starts.
    engine::Vector3 baseScale{1.f, 1.f, 1.f};

    void Start() override;
    void OnEnable() override;
    /// Lets an invokeOnce button fire again.
    void ResetInvokeState();
    /// The button would act on a click now.
    bool canAct() const { return interactable && !(invokeOnce && invoked); }
    /// Shows the button live or inactive as canAct says; call after changing `interactable`.
    void RefreshLook();

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    /// A click from code, under the same rules as one by the pointer.
    void Click();
    /// Shrinks from the pressed scale back to the resting one over ZoomInTime.
    void StartExit();

private:
    /// Scales from `from` to `to` over `seconds` of real time, one step per frame.
    engine::Routine ScaleOver(engine::Vector3 from, engine::Vector3 to, float seconds);

    engine::Coroutine scaling_;
};

} // namespace tarvix::common
