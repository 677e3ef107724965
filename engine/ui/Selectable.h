#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {

class Graphic;

/// Base of the widgets the player presses: keeps track of hover and press and tints its target
/// graphic for the state it is in.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// The graphic that is tinted (the one on the same object when unset).
    Ref<Graphic> targetGraphic;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    /// Seconds of real time a tint change takes.
    float fadeDuration = 0.1f;

    /// `interactable`, and no canvas group above forbids it.
    bool isInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void RefreshState(bool instant);

private:
    bool pointerDown_ = false;
    std::vector<int> pointersInside_; // ids of the pointers over it (a finger and the mouse may both be)
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

/// A button: a click (press and release on it) runs `onClick` while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& event) override;
    /// Clicks it from code, under the same rules as a pointer click.
    void Press();
};

} // namespace engine
