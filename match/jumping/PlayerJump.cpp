/*
 * Turns finger releases into jumps. Update() polls the touches only while the root manager is in
 * the Playing state, MobileJump() picks out the releases, and Jump() sets the horizontal part of
 * `jump` before handing over to the base. The vertical part is carried over unchanged, so it stays
 * as configured. EditorJump() and SwipeToJump() read the pointer instead and share firstPos with
 * the touch path; Update() calls neither.
 */
#include "match/jumping/PlayerJump.h"

#include "match/characters/CharacterAnimation.h"
#include "match/movement/Mover.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_TYPE(floatfall::PlayerJump, "PlayerJump") {
    type.Base<floatfall::CharacterJump>().Field("offset", &floatfall::PlayerJump::offset);
}

namespace floatfall {

void PlayerJump::Start() {
    mover = GetComponent<Mover>();
}

void PlayerJump::Update() {
    const tarvix::common::GameManager* root = tarvix::common::GameManager::Instance();
    if (root && root->IsState(tarvix::common::GameState::Playing)) MobileJump();
}

void PlayerJump::MobileJump() {
    const int fingers = engine::Input::touchCount();
    // Index 1 is the second finger. While two fingers are down the method returns right after this
    // check, so the first finger's phases count only in frames with exactly one touch.
    if (fingers >= 2 && engine::Input::GetTouch(1).phase == engine::TouchPhase::Ended) Jump();
    if (fingers != 1) return;
    const engine::Touch finger = engine::Input::GetTouch(0);
    const engine::Vector3 position(finger.position.x, finger.position.y, 0.f);
    switch (finger.phase) {
    case engine::TouchPhase::Began:
        firstPos = position;
        break;
    case engine::TouchPhase::Moved:
        if (engine::Distance(firstPos, position) >= offset) c = true;
        break;
    case engine::TouchPhase::Ended:
        Jump();
        c = false;
        break;
    default:
        break;
    }
}

void PlayerJump::Jump() {
    const engine::Vector3 d = mover ? engine::Normalized(mover->moveDirection) : engine::Vector3(0.f);
    // Walking along (3, 0, 4) normalizes to (0.6, 0, 0.8), which gives x 0.2 and z about 0.27;
    // jumpForce scales this later.
    jump = engine::Vector3(d.x / 3.f, jump.y, d.z / 3.f);
    CharacterJump::Jump();
    // Runs whether or not the base accepted the jump, so a release in mid-air draws a new value
    // too.
    if (characterAnimation) characterAnimation->SetFloat("Idle", engine::Random::value());
}

void PlayerJump::Jump(const engine::Vector3& direction) {
    const engine::Camera* camera = engine::Camera::main();
    if (engine::Magnitude(direction) < SwipeMinimum || !camera) {
        jump = engine::Vector3(0.f, jump.y, 0.f);
    } else {
        const engine::Vector3 d = engine::Normalized(direction);
        // Screen up maps to the camera's forward and screen right to its right. Only x and z are
        // used below, so a tilted camera shortens the jump: with forward (0, -0.6, 0.8), an upward
        // swipe gives z of about 0.53 instead of 0.67.
        const engine::Vector3 v = camera->transform().forward() * d.y + camera->transform().right() * d.x;
        jump = engine::Vector3(v.x * 2.f / 3.f, jump.y, v.z * 2.f / 3.f);
    }
    CharacterJump::Jump();
    if (characterAnimation) characterAnimation->SetFloat("Idle", engine::Random::value());
}

void PlayerJump::EditorJump() {
    const engine::Vector3 position = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) firstPos = position;
    if (engine::Input::GetMouseButton(0) && engine::Distance(firstPos, position) >= offset) c = true;
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetMouseButtonUp(0)) {
        Jump();
        c = false;
    }
}

void PlayerJump::SwipeToJump() {
    const engine::Vector3 position = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        firstPos = position;
        timeBegin = engine::Time::time();
    }
    // A press at 3.0 released at 3.15 is a swipe; released at 3.3 it does nothing.
    if (engine::Input::GetMouseButtonUp(0) && engine::Time::time() - timeBegin <= SwipeSeconds)
        Jump(position - firstPos);
}

} // namespace floatfall
