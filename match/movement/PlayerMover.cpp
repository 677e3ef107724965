/*
 * Reads the pointer once a frame and walks the player's character by it. OnEnable starts a
 * coroutine that enables the agent, arms the drag anchor each frame and, in the Playing state,
 * runs MobileMoving and then Rotation. The input methods share fistPos and touch, reduce the
 * frame's input to a drag vector and hand it to Steer. Steer writes moveDirection and moves the
 * agent directly, without a destination; Rotation reads that vector, so it comes second.
 */
#include "match/movement/PlayerMover.h"

#include "match/characters/CharacterAnimation.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Find.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_TYPE(floatfall::PlayerMover, "PlayerMover") {
    type.Base<floatfall::Mover>().Field("sensitivity", &floatfall::PlayerMover::sensitivity);
}

namespace floatfall {

namespace {

bool Playing() {
    const tarvix::common::GameManager* root = tarvix::common::GameManager::Instance();
    // Without a game manager the answer is false, so the character is not steered.
    return root && root->IsState(tarvix::common::GameState::Playing);
}

engine::Vector3 ScreenPoint(const engine::Vector2& p) {
    return {p.x, p.y, 0.f};
}

} // namespace

void PlayerMover::Awake() {
    // The base fills agent and characterAnimation, on which steering and turning depend.
    Mover::Awake();
    onScreenJoystick = engine::FindObjectOfType<engine::OnScreenJoystick>();
    camera = engine::Camera::main();
}

bool PlayerMover::IsMoving() const {
    const engine::OnScreenJoystick* stick = onScreenJoystick.get();
    return stick && stick->Direction() != engine::Vector2(0.f);
}

void PlayerMover::OnEnable() {
    // Switching the component off keeps its routine running; one steering routine at a time.
    if (control_) StopCoroutine(control_);
    control_ = StartCoroutine(OnControlUpdate());
}

engine::Routine PlayerMover::OnControlUpdate() {
    // Enabling the component again thus also revives an agent that CheckOnGround has switched off.
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(true);
    for (;;) {
        // Stays outside the Playing test so that a press made before play begins already has its
        // anchor when steering starts.
        ArmPointer();
        if (Playing()) {
            MobileMoving();
            Rotation();
        }
        co_await engine::NextFrame();
    }
}

void PlayerMover::ArmPointer() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    fistPos = engine::Input::mousePosition();
    touch = true;
}

void PlayerMover::MobileMoving() {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled()) return;
    if (engine::Input::touchCount() == 0) {
        SetAnimation(0);
        return;
    }
    const engine::Touch finger = engine::Input::GetTouch(0);
    const engine::Vector3 position = ScreenPoint(finger.position);
    engine::Vector3 drag(0.f);
    // Replaces the anchor that ArmPointer may have set this frame, so the drag of a new touch
    // starts at zero.
    if (finger.phase == engine::TouchPhase::Began) {
        fistPos = position;
        touch = true;
    }
    if (touch) {
        drag = position - fistPos;
        // Squared lengths are compared, so the limit is about 8.4 pixels. A drag of (10, 0) gives
        // 100, above 70, and puts the anchor 50 pixels to the left of the finger; the next frame
        // measures from there.
        if (glm::dot(drag, drag) > PullThresholdSquared)
            fistPos = position - engine::Normalized(drag) * AnchorTrail;
    }
    // Comes after the drag is computed so that the releasing frame already steers with zero and
    // shows the idle animation.
    if (finger.phase == engine::TouchPhase::Ended) {
        touch = false;
        drag = engine::Vector3(0.f);
    }
    Steer(drag);
}

engine::Vector3 PlayerMover::PointerDrag() {
    const engine::Vector3 position = engine::Input::mousePosition();
    engine::Vector3 drag(0.f);
    if (engine::Input::GetMouseButtonDown(0)) {
        fistPos = position;
        touch = true;
    }
    if (touch && engine::Input::GetMouseButton(0)) {
        drag = position - fistPos;
        if (glm::dot(drag, drag) > PullThresholdSquared)
            fistPos = position - engine::Normalized(drag) * AnchorTrail;
    }
    // Tested last, so a press and a release within one frame still end with touch cleared and no
    // drag.
    if (engine::Input::GetMouseButtonUp(0)) {
        touch = false;
        drag = engine::Vector3(0.f);
    }
    return drag;
}

void PlayerMover::EditorMoving() {
    const engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled()) return;
    Steer(PointerDrag());
}

void PlayerMover::AlwaysMove() {
    const engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled()) return;
    const engine::Vector3 drag = PointerDrag();
    // A zero drag is not stored; the walk therefore goes on after the release until DelayStop
    // clears the direction.
    if (drag != engine::Vector3(0.f)) direction = drag;
    if (engine::Input::GetMouseButtonUp(0)) StartCoroutine(DelayStop());
    Steer(direction);
}

engine::Routine PlayerMover::DelayStop() {
    co_await engine::Wait(StopDelay);
    direction = engine::Vector3(0.f);
}

void PlayerMover::Steer(const engine::Vector3& drag) {
    // Callers must have checked the agent, because its speed and Move are used below without a
    // null test.
    engine::NavMeshAgent* a = agent.get();
    // The camera may wake after the player when the scene starts.
    if (!camera) camera = engine::Camera::main();
    const engine::Camera* view = camera.get();
    // Upward drag follows the camera's forward axis and sideways drag its right axis. Without a
    // camera the world axes serve: a drag of (0, 20) becomes (0, 0, 20).
    moveDirection = view ? view->transform().forward() * drag.y + view->transform().right() * drag.x
                         : engine::Vector3(drag.x, 0.f, drag.y);
    // Also keeps a zero vector away from the normalization below.
    if (engine::Magnitude(moveDirection) < 0.1f) {
        SetAnimation(0);
        return;
    }
    // Only the drag's direction survives, not its length. At speed 5 and a frame of 0.02 s the
    // agent moves 0.1 units.
    moveDirection = engine::Normalized(moveDirection) * a->speed;
    a->Move(moveDirection * engine::Time::deltaTime());
    SetAnimation(1);
}

void PlayerMover::Rotation() {
    const engine::NavMeshAgent* a = agent.get();
    // Unlike the base version, this one asks for no remaining distance, since Steer sets no
    // destination.
    if (!a || !a->isActiveAndEnabled() || a->isStopped) return;
    const engine::Vector3 facing(moveDirection.x, 0.f, moveDirection.z);
    if (facing != engine::Vector3(0.f) && characterAnimation) characterAnimation->RotationBody(facing);
}

} // namespace floatfall
