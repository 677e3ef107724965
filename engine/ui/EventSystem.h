#pragma once

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class GameObject;

/// Sends pointer events from Input to the user interface, once per frame right after input is
/// read: every finger is a pointer with its finger id, and the mouse is pointer -1 (hover and
/// wheel; its primary button already acts as finger 0). A press goes to the top-most graphic
/// under the pointer that is a raycast target; a click is a press and a release on the same
/// widget without moving past `pixelDragThreshold`; past it, drags go to the nearest drag handler
/// (a scroll view) and the press is released without a click.
class EventSystem {
public:
    /// BeginFrame order: right after Input (Input::SystemOrder).
    static constexpr int SystemOrder = -900;

    /// Every graphic under a screen point (pixels, origin bottom left), front-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    /// The pointer (finger id, or -1 for the mouse) was over a user-interface object when events
    /// were last handled (this frame's pointer position, also in the frame a finger lifts).
    static bool IsPointerOverGameObject(int pointerId = -1);
    /// The pointer's state, or null when it is not down (fingers) or unknown.
    static const PointerEventData* GetPointer(int pointerId);

    /// The object with keyboard focus (a text field), or null.
    static GameObject* currentSelectedGameObject();
    /// Moves keyboard focus (deselect to the old one, select to the new one).
    static void SetSelectedGameObject(GameObject* object);

    static float pixelDragThreshold();
    static void SetPixelDragThreshold(float pixels);

    /// Handles this frame's pointers (the frame loop calls it).
    static void Process();
    /// Forgets every pointer and the selection (engine reset).
    static void Reset();
};

} // namespace engine
