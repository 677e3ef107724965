#pragma once

#include "match/movement/Mover.h"

#include "engine/render/Camera.h"
#include "engine/ui/OnScreenJoystick.h"

namespace floatfall {

/// Turns a one-finger drag anywhere on the screen into movement at the agent's full speed,
/// relative to the main camera. The drag is measured from an anchor that trails the finger by at
/// most 50 pixels, so reversing a long drag turns the character at once.
class PlayerMover : public Mover {
public:
    /// The scene's on-screen joystick, found when created; read only by IsMoving.
    engine::Ref<engine::OnScreenJoystick> onScreenJoystick;
    engine::Ref<engine::Camera> camera;
    /// Designer setting that nothing reads.
    float sensitivity = 0.5f;
    /// Drag anchor in screen pixels (x, y, 0).
    engine::Vector3 fistPos{0.f};
    /// A drag is in progress.
    bool touch = false;

    /// Squared drag length (pixels²) beyond which the anchor is pulled after the finger.
    static constexpr float PullThresholdSquared = 70.f;
    /// How far the pulled anchor trails the finger, in pixels.
    static constexpr float AnchorTrail = 50.f;

    void OnUpdate() override {}
    /// The on-screen joystick is pushed away from its centre.
    bool IsMoving() const override;
    /// One step of touch steering (touch 0 only).
    void MobileMoving();
    /// Faces the body along the movement while the agent walks.
    void Rotation() override;

    void Awake() override;
    void OnEnable() override;

private:
    /// Enables the agent, then every frame: pointer arming, and steering while a match is played.
    engine::Routine OnControlUpdate();
    /// A press of the primary pointer in this frame sets the anchor, in every game state.
    void ArmPointer();

    engine::Coroutine control_;
};

} // namespace floatfall
