#pragma once

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace tarvix::common {

/// Whether a touch or the mouse landed on the game world rather than on the user interface.
/// "Over the user interface" means that the event system saw the touch's pointer over a widget, or
/// that a user-interface ray cast at the touch's (or the mouse's) position hits anything.
class InputUtils {
public:
    /// Exactly one touch, it has just begun, and it is not over the user interface.
    static bool PointerDown();
    /// Exactly one touch, it has just ended, and it is not over the user interface.
    static bool PointerUp();
    /// At least one touch, the first one is in `phase`, and it is not over the user interface.
    static bool PointerOverNothing(engine::TouchPhase phase);
    /// The event system did not see `touch` over a widget.
    static bool PointerOverNothing(const engine::Touch& touch);
    /// `touch` is in `phase` and the event system did not see it over a widget.
    static bool PointerOverNothing(const engine::Touch& touch, engine::TouchPhase phase);
    /// The primary mouse button is held and the pointer is not over the user interface.
    static bool PointerHoldOverNothing();
    /// The primary mouse button was released this frame and the pointer is not over the user interface.
    static bool PointerUpOverNothing();
    /// A user-interface ray cast at the mouse pointer's position hits at least one object.
    static bool IsPointerOverUIObject();

private:
    /// The event system saw the pointer over a widget, or a ray cast at `position` hits one.
    static bool OverUserInterface(int pointerId, engine::Vector2 position);
    static engine::Vector2 MousePosition();
};

} // namespace tarvix::common
