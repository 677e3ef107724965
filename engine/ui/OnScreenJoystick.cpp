/*
 * Turns one finger's drag into a direction of length 0 to 1. `Update` drives it all: while idle it
 * waits for a new touch and calls `Begin`, and while dragging it calls `Follow` each frame until
 * the finger lifts, then `End`. `fingerId_` doubles as the state, with -1 meaning idle. Touch
 * positions and `centre_` are in screen pixels, while `radius` and the handle's offset are in
 * canvas units.
 */
#include "engine/ui/OnScreenJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace engine {

ENGINE_REGISTER_TYPE(OnScreenJoystick, "OnScreenJoystick") {
    type.Field("background", &OnScreenJoystick::background)
        .Field("handle", &OnScreenJoystick::handle)
        .Field("radius", &OnScreenJoystick::radius);
}

namespace {

// Null when the finger is not among the current touches, which `Update` treats like a lifted
// finger.
const Touch* FindFinger(int fingerId) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

} // namespace

void OnScreenJoystick::Awake() {
    if (background) background->gameObject().SetActive(false);
}

void OnScreenJoystick::Update() {
    if (dragging()) {
        const Touch* t = FindFinger(fingerId_);
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            End();
            return;
        }
        Follow(t->position);
        return;
    }
    // Also covers a background assigned after creation.
    if (background && background->gameObject().activeSelf()) background->gameObject().SetActive(false);
    // `GetTouch(0)` below needs at least one touch.
    if (Input::touchCount() == 0) return;
    const Touch first = Input::GetTouch(0);
    // A press on a button or a popup is not a steering drag.
    if (first.phase == TouchPhase::Began && !EventSystem::IsPointerOverGameObject(first.fingerId))
        Begin(first.fingerId, first.position);
}

// Disabling in mid-drag would otherwise leave the last direction standing, since `Update` no
// longer runs to end it.
void OnScreenJoystick::OnDisable() {
    End();
}

// The direction stays zero until the next `Update` follows the finger. The background keeps its
// own z and moves only in the screen plane.
void OnScreenJoystick::Begin(int fingerId, Vector2 screenPosition) {
    fingerId_ = fingerId;
    centre_ = screenPosition;
    direction_ = Vector2(0.f);
    if (background) {
        background->gameObject().SetActive(true);
        background->transform().SetPosition(Vector3(screenPosition, background->transform().position().z));
    }
    if (handle) handle->anchoredPosition = Vector2(0.f);
}

// With `radius` 120 and a scale of 2 the limit is 240 pixels. A finger 300 pixels right of the
// centre has its offset cut to 240, the centre moves 60 to the right, and the direction is (1, 0).
// Moving back 24 pixels then gives 216 / 240 = 0.9 at once.
void OnScreenJoystick::Follow(Vector2 screenPosition) {
    const float limit = radius * PixelsPerUnit();
    Vector2 offset = screenPosition - centre_;
    const float length = glm::length(offset);
    // Keeps a zero radius or scale from reaching the division by `limit`.
    if (limit <= 0.f) {
        direction_ = Vector2(0.f);
        return;
    }
    if (length > limit) {
        // The ring is pulled along so the finger stays on its rim.
        offset *= limit / length;
        centre_ = screenPosition - offset;
        if (background)
            background->transform().SetPosition(Vector3(centre_, background->transform().position().z));
    }
    direction_ = offset / limit;
    if (handle) handle->anchoredPosition = direction_ * radius;
}

// Harmless when no drag is running, as `OnDisable` may call it at any time.
void OnScreenJoystick::End() {
    fingerId_ = -1;
    direction_ = Vector2(0.f);
    if (handle) handle->anchoredPosition = Vector2(0.f);
    if (background) background->gameObject().SetActive(false);
}

// Uses the x scale for both axes, and this object's own transform when there is no background.
float OnScreenJoystick::PixelsPerUnit() const {
    const Transform& t = background ? background->transform() : transform();
    return t.lossyScale().x;
}

} // namespace engine
