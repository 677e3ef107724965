#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <string>

namespace engine {

/// One raw happening of an input source (the device or a script), in the order it occurred.
/// Positions are pixels, origin bottom left, y up.
struct InputEvent {
    enum class Kind {
        PointerDown,   // a finger touches (`id` = finger id)
        PointerMove,   // a finger moves
        PointerUp,     // a finger leaves
        PointerCancel, // the system took the finger away
        MouseMove,
        MouseButtonDown, // `id` = button: 0 primary, 1 secondary, 2 middle
        MouseButtonUp,
        Wheel,   // `position` holds the scroll amount, +y away from the user
        KeyDown, // `key`
        KeyUp,
        Text,     // `text`, UTF-8
        FocusLost // every finger, button and key is let go
    };
    Kind kind = Kind::MouseMove;
    int id = 0;
    Vector2 position{0.f};
    KeyCode key = KeyCode::None;
    std::string text;
    /// Mouse events only: the primary button also acts as touch 0 (a real mouse, not one that
    /// the system derives from a finger).
    bool mouseActsAsTouch = false;
};

} // namespace engine
