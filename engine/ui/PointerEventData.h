#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

/// What a pointer ray hit, front-most first.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vector2 screenPosition{0.f};
    /// Higher is closer to the viewer.
    int depth = 0;
    int sortingOrder = 0;
    bool valid() const { return gameObject != nullptr; }
};

/// One pointer (a finger, or the mouse with id -1) as the event system tracks it.
class PointerEventData {
public:
    int pointerId = 0;
    /// Pixels, origin bottom left.
    Vector2 position{0.f};
    Vector2 delta{0.f};
    Vector2 pressPosition{0.f};
    /// Wheel movement (scroll events).
    Vector2 scrollDelta{0.f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object under the pointer that received enter.
    Ref<GameObject> pointerEnter;
    /// The object that received the press (and will get up and click).
    Ref<GameObject> pointerPress;
    /// The object that receives drag events.
    Ref<GameObject> pointerDrag;
    /// Still a click: pressed and not moved past the drag threshold.
    bool eligibleForClick = false;
    bool dragging = false;
    /// Handlers set this to stop an event going further.
    bool used = false;
    int clickCount = 0;
};

} // namespace engine
