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
    /// The last non-zero drag of AlwaysMove, kept for half a second after the release.
    engine::Vector3 direction{0.f};

    /// Squared drag length (pixels²) beyond which the anchor is pulled after the finger.
    static constexpr float PullThresholdSquared = 70.f;
    /// How far the pulled anchor trails the finger, in pixels.
    static constexpr float AnchorTrail = 50.f;
    /// How long AlwaysMove keeps walking after the pointer is released, in seconds of game time.
    static constexpr float StopDelay = 0.5f;

    void OnUpdate() override {}
    /// The on-screen joystick is pushed away from its centre.
    bool IsMoving() const override;
    /// One step of touch steering (touch 0 only).
    void MobileMoving();
    /// One step of steering with the primary pointer button instead of touch 0 (a desk build).
    void EditorMoving();
    /// As EditorMoving, but the walk goes on along the last drag until DelayStop ends it.
    void AlwaysMove();
    /// Faces the body along the movement while the agent walks.
    void Rotation() override;

    void Awake() override;
    void OnEnable() override;

private:
    /// Enables the agent, then every frame: pointer arming, and steering while a match is played.
    engine::Routine OnControlUpdate();
    /// A press of the primary pointer in this frame sets the anchor, in every game state.
    void ArmPointer();
    /// This frame's drag of the primary pointer: the press sets the anchor, holding it drags and
    /// pulls the anchor, the release ends the drag (zero).
    engine::Vector3 PointerDrag();
    /// Steering with the drag vector `drag`: camera-relative, at the agent's full speed.
    void Steer(const engine::Vector3& drag);
    /// Waits StopDelay, then clears `direction`.
    engine::Routine DelayStop();

    engine::Coroutine control_;
};

} // namespace floatfall
