#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

/// Touches, mouse and keys as seen during the current frame. Positions are pixels with the origin
/// at the bottom left and y up. On the desktop the primary mouse button acts as the first finger
/// (touch 0). The state is rebuilt at the start of every frame, before anything else runs, from
/// the device's events or, while ScriptedInput is active, from the script alone.
class Input {
public:
    /// BeginFrame order of the input step: first of the frame (the window polls just before it).
    static constexpr int SystemOrder = -1000;

    static int touchCount();
    /// The touch at `index` (0 .. touchCount-1, oldest finger first); an index out of range is
    /// logged and gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// Button 0 primary, 1 secondary, 2 middle.
    static bool GetMouseButton(int button);
    /// Pressed during this frame.
    static bool GetMouseButtonDown(int button);
    /// Released during this frame.
    static bool GetMouseButtonUp(int button);
    /// Pixels, origin bottom left; z is always 0.
    static Vector3 mousePosition();
    /// Wheel movement of this frame; +y scrolls away from the user.
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    /// UTF-8 text typed during this frame (for text fields).
    static const std::string& inputString();

    /// The window hands over every SDL event here as it arrives (main thread).
    static void FeedSdlEvent(const SDL_Event& event);
    /// Queues a device event for the next frame (the SDL translation uses it).
    static void QueueDeviceEvent(InputEvent event);
    static const InputState& state();
    /// The rest of this frame sees no touches, buttons or keys, and what was held is forgotten (a
    /// full-screen overlay took the input). Main thread, before the UI's event step.
    static void ConsumeFrame();

    /// Told of the raw events that enter each frame, whatever their source (a recording of the
    /// match). Empty stops it.
    static void SetFrameTap(std::function<void(const std::vector<InputEvent>&)> tap);
    /// While set, each frame's events come from here alone, not from the device or the script (a
    /// replay). Empty gives the input back to them.
    static void SetFrameFeed(std::function<std::vector<InputEvent>()> feed);
    /// The state between two frames, for a recording to start from; Restore on damaged data throws
    /// ByteStreamError and leaves the state cleared.
    static void SaveState(ByteWriter& out);
    static void RestoreState(ByteReader& in);
};

} // namespace engine
