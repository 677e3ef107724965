// Turns SDL events into the platform-neutral events of Input (pixels, origin bottom left, y up).
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <map>

namespace engine {

namespace {

/// SDL's finger ids are large and arbitrary; the game sees small ids, the lowest free one first.
std::map<SDL_FingerID, int>& FingerIds() {
    // Holds the fingers currently down; an entry lives from finger down until finger up or loss of
    // focus.
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

// A finger that is already known keeps its id, so a repeated down event does not take a second
// one.
int AllocateFingerId(SDL_FingerID finger) {
    auto& ids = FingerIds();
    if (auto it = ids.find(finger); it != ids.end()) return it->second;
    auto taken = [&](int candidate) {
        for (const auto& entry : ids)
            if (entry.second == candidate) return true;
        return false;
    };
    int id = 0;
    // With ids 0 and 1 in use and 0 then lifted, the next finger gets 0 again. The search ends at
    // the first gap, or one past the highest id in use.
    while (taken(id))
        ++id;
    ids[finger] = id;
    return id;
}

// Frees the id for the next finger and returns it for the final event; -1 means the finger is not
// known, as after a loss of focus.
int ReleaseFingerId(SDL_FingerID finger) {
    auto& ids = FingerIds();
    auto it = ids.find(finger);
    if (it == ids.end()) return -1;
    const int id = it->second;
    ids.erase(it);
    return id;
}

/// Window coordinates (points, y down) to drawable pixels with y up.
Vector2 FromWindow(Uint32 windowId, int x, int y) {
    // Stays at 1 when the window is gone or reports an empty size, which also avoids dividing by
    // zero.
    float sx = 1.f, sy = 1.f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        if (w > 0 && h > 0 && pw > 0 && ph > 0) {
            sx = static_cast<float>(pw) / static_cast<float>(w);
            sy = static_cast<float>(ph) / static_cast<float>(h);
        }
    }
    // On a high-density display the drawable is larger than the window. For an 800x600 window with
    // a 1600x1200 drawable and a screen height of 1200, the point (100, 50) becomes (200, 1100).
    return Vector2(static_cast<float>(x) * sx,
                   static_cast<float>(Screen::height()) - static_cast<float>(y) * sy);
}

// SDL gives finger positions as fractions of the window with y down. On a 1600x1200 screen, (0.25,
// 0.25) becomes (400, 900).
Vector2 FromNormalised(float x, float y) {
    return Vector2(x * static_cast<float>(Screen::width()), (1.f - y) * static_cast<float>(Screen::height()));
}

// SDL numbers the middle button before the right one, so the mapping is spelled out instead of
// subtracting one. Other buttons give -1 and the caller drops them.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Works on the keycode, which follows the keyboard layout, not the physical key position. The
// range shortcuts need KeyCode to list letters, digits and function keys consecutively in SDL's
// order: SDLK_c becomes KeyCode::A plus 2.
KeyCode Key(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    default:
        return KeyCode::None;
    }
}

InputEvent Make(InputEvent::Kind kind, int id, Vector2 position, bool mouseActsAsTouch = false) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    e.mouseActsAsTouch = mouseActsAsTouch;
    return e;
}

} // namespace

// Queues at most one device event per SDL event. Unmapped buttons and keys, unknown fingers and
// other event types are dropped without a trace.
void Input::FeedSdlEvent(const SDL_Event& event) {
    using K = InputEvent::Kind;
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        // Mouse events that SDL derives from fingers move the mouse but never make a second touch.
        const bool real = event.motion.which != SDL_TOUCH_MOUSEID;
        QueueDeviceEvent(
            Make(K::MouseMove, 0, FromWindow(event.motion.windowID, event.motion.x, event.motion.y), real));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = MouseButton(event.button.button);
        if (button < 0) break;
        const bool real = event.button.which != SDL_TOUCH_MOUSEID;
        QueueDeviceEvent(Make(event.type == SDL_MOUSEBUTTONDOWN ? K::MouseButtonDown : K::MouseButtonUp,
                              button, FromWindow(event.button.windowID, event.button.x, event.button.y),
                              real));
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports values with the opposite sign, so -1 turns back into 1. The
        // scroll amount travels in the event's position field and is not scaled to pixels.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        QueueDeviceEvent(
            Make(K::Wheel, 0,
                 Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip));
        break;
    }
    case SDL_FINGERDOWN:
        QueueDeviceEvent(Make(K::PointerDown, AllocateFingerId(event.tfinger.fingerId),
                              FromNormalised(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_FINGERMOTION:
        // A move never allocates an id, so a finger whose down event was not seen, or was
        // forgotten on loss of focus, cannot appear halfway through a gesture.
        if (auto it = FingerIds().find(event.tfinger.fingerId); it != FingerIds().end())
            QueueDeviceEvent(
                Make(K::PointerMove, it->second, FromNormalised(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_FINGERUP:
        // The id is free again as soon as this returns, so a finger going down next can reuse it;
        // its down event is queued after this up event.
        if (const int id = ReleaseFingerId(event.tfinger.fingerId); id >= 0)
            QueueDeviceEvent(Make(K::PointerUp, id, FromNormalised(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = Key(event.key.keysym.sym);
        // Key repeats from SDL also arrive as SDL_KEYDOWN and are queued as further KeyDown
        // events.
        if (key == KeyCode::None) break;
        InputEvent e;
        e.kind = event.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        e.key = key;
        QueueDeviceEvent(std::move(e));
        break;
    }
    case SDL_TEXTINPUT: {
        InputEvent e;
        e.kind = K::Text;
        // Copies the UTF-8 characters out of the SDL event's own buffer, so the queued event does
        // not depend on it.
        e.text = event.text.text;
        QueueDeviceEvent(std::move(e));
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Fingers still down may never report their release here. Forgetting them frees their
            // ids, and a late motion or up event for one is then ignored.
            FingerIds().clear();
            QueueDeviceEvent(Make(K::FocusLost, 0, Vector2(0.f)));
        }
        break;
    default:
        break;
    }
}

} // namespace engine
