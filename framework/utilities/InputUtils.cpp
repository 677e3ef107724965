/*
 * Answers touch and mouse queries by combining the input state with a test for user interface
 * under the pointer. The touch queries look at the first touch, or at the one passed in, and the
 * mouse queries at button 0. Most go through OverUserInterface, which asks the event system and
 * then casts a ray; nothing is kept between calls.
 */
#include "framework/utilities/InputUtils.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace tarvix::common {

namespace {

/// The mouse's pointer id in the event system.
constexpr int MousePointer = -1;

bool HitsUserInterface(engine::Vector2 position) {
    return !engine::EventSystem::RaycastAll(position).empty();
}

bool OneTouchIn(engine::TouchPhase phase) {
    // The count is tested first, so touch 0 is read only when it exists.
    return engine::Input::touchCount() == 1 && engine::Input::GetTouch(0).phase == phase;
}

} // namespace

bool InputUtils::OverUserInterface(int pointerId, engine::Vector2 position) {
    // Either source is enough, and the ray is cast only when the event system reports nothing.
    return engine::EventSystem::IsPointerOverGameObject(pointerId) || HitsUserInterface(position);
}

bool InputUtils::PointerDown() {
    // OneTouchIn adds the single-touch condition; PointerOverNothing by itself accepts further
    // fingers.
    return OneTouchIn(engine::TouchPhase::Began) && PointerOverNothing(engine::TouchPhase::Began);
}

bool InputUtils::PointerUp() {
    return OneTouchIn(engine::TouchPhase::Ended) && PointerOverNothing(engine::TouchPhase::Ended);
}

bool InputUtils::PointerOverNothing(engine::TouchPhase phase) {
    if (engine::Input::touchCount() < 1) return false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    return touch.phase == phase && !OverUserInterface(touch.fingerId, touch.position);
}

bool InputUtils::PointerOverNothing(const engine::Touch& touch) {
    // No ray is cast here, so this overload can differ from the one that takes just a phase.
    return !engine::EventSystem::IsPointerOverGameObject(touch.fingerId);
}

bool InputUtils::PointerOverNothing(const engine::Touch& touch, engine::TouchPhase phase) {
    return touch.phase == phase && PointerOverNothing(touch);
}

bool InputUtils::PointerHoldOverNothing() {
    return engine::Input::GetMouseButton(0) && !OverUserInterface(MousePointer, MousePosition());
}

bool InputUtils::PointerUpOverNothing() {
    return engine::Input::GetMouseButtonUp(0) && !OverUserInterface(MousePointer, MousePosition());
}

bool InputUtils::IsPointerOverUIObject() {
    // Relies on the ray cast alone, without the event system's pointer state.
    return HitsUserInterface(MousePosition());
}

engine::Vector2 InputUtils::MousePosition() {
    return engine::Vector2(engine::Input::mousePosition());
}

} // namespace tarvix::common
