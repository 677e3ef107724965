#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// A scripted input source for tests and the autopilot. While active it replaces the device: the
/// device's events are dropped and Input sees only what the script says.
///
/// Commands are laid out frame by frame: the first command for a finger (or key, or the text,
/// wheel and hover channels) takes effect at the start of the next frame, and each further
/// command for the same channel one frame after the one before it. Fingers and keys are
/// independent, so two fingers pressed one after the other go down in the same frame. Finger 0
/// also drives the primary mouse button and the mouse position, as a mouse drives touch 0.
/// Positions are pixels, origin bottom left, y up.
class ScriptedInput {
public:
    /// Switches Input over to the script (the current input state is dropped).
    static void Activate();
    /// Back to the device; pending commands are dropped.
    static void Deactivate();
    static bool active();

    static void Press(Vector2 position, int fingerId = 0);
    static void Move(Vector2 position, int fingerId = 0);
    /// Lifts the finger where it last was.
    static void Release(int fingerId = 0);
    static void Cancel(int fingerId = 0);
    /// Press, then release one frame later (Began, then Ended).
    static void Tap(Vector2 position, int fingerId = 0);
    /// Press at `from`, move to `to` in `steps` equal moves (one per frame), then release.
    static void Drag(Vector2 from, Vector2 to, int steps, int fingerId = 0);
    /// Moves the mouse without pressing (hover).
    static void MoveMouse(Vector2 position);
    static void Scroll(Vector2 delta);
    static void TypeText(std::string utf8);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    /// Press, then release one frame later.
    static void TapKey(KeyCode key);
    /// Frames that still hold scripted events.
    static std::size_t pendingFrames();
    /// Drops every pending command.
    static void Clear();

    /// The events of the frame that starts now (called by Input's frame step).
    static std::vector<InputEvent> TakeFrameEvents();
    /// Deactivates and forgets everything (engine reset).
    static void Reset();

private:
    enum Channel { Text = -1, Wheel = -2, Hover = -3 };
    /// Queues `events` on the next free frame of `channel`.
    static void Schedule(long long channel, std::vector<InputEvent> events);
};

} // namespace engine
