#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

/// A floating on-screen joystick. Hidden until a finger goes down on the screen (not on a
/// user-interface widget); then `background` appears under the finger and `handle` follows the
/// drag. Past `radius` the handle stays on the rim and the background is pulled along behind the
/// finger, so the stick always answers a change of direction at once. Lifting the finger hides it.
/// Only the finger that opened it drives it; a second finger is ignored.
class OnScreenJoystick : public Behaviour {
public:
    /// The ring that appears where the finger goes down; shown only during a drag.
    Ref<RectTransform> background;
    /// The knob, a child of `background`, moved to the finger within `radius`.
    Ref<RectTransform> handle;
    /// How far the knob may leave the centre, in canvas units.
    float radius = 120.f;

    /// The knob's offset from the centre over `radius`: length 0 to 1, zero when not dragging.
    Vector2 Direction() const { return direction_; }
    /// A finger is driving the stick.
    bool dragging() const { return fingerId_ >= 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Begin(int fingerId, Vector2 screenPosition);
    void Follow(Vector2 screenPosition);
    void End();
    /// Canvas units to screen pixels at the background.
    float PixelsPerUnit() const;

    int fingerId_ = -1;
    Vector2 centre_{0.f}; // screen pixels
    Vector2 direction_{0.f};
};

} // namespace engine
