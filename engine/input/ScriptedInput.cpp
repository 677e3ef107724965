/*
 * Turns scripted commands into a queue of per-frame event lists, held in one static state shared
 * by all the methods. Each command builds its events and hands them to Schedule, which picks the
 * frame from the channel's own counter. TakeFrameEvents pops the front list and moves the counters
 * back by one, so they stay indices relative to the front of the queue. Commands are queued
 * whether or not the script is active.
 */
#include "engine/input/ScriptedInput.h"

#include <deque>
#include <map>
#include <utility>

namespace engine {

namespace {

struct ScriptState {
    bool active = false;
    std::deque<std::vector<InputEvent>> frames; // [0] is the next frame
    std::map<long long, std::size_t> nextFrame; // channel → first frame free for it
    // Last position commanded for each finger, which may be ahead of the frame being played.
    std::map<int, Vector2> fingerPosition;
};

ScriptState& Script() {
    static ScriptState s;
    return s;
}

// The offsets keep finger and key channels apart from each other and from the negative Channel
// values: finger 3 is 1000003.
long long FingerChannel(int fingerId) {
    return 1'000'000ll + fingerId;
}

long long KeyChannel(KeyCode key) {
    return 2'000'000ll + static_cast<long long>(key);
}

InputEvent Event(InputEvent::Kind kind, int id, Vector2 position) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    return e;
}

} // namespace

void ScriptedInput::Activate() {
    Script().active = true;
}

void ScriptedInput::Deactivate() {
    Clear();
    Script().active = false;
}

bool ScriptedInput::active() {
    return Script().active;
}

// On an empty queue, Press then Release of finger 0 land in frames 0 and 1; a key pressed after
// them still lands in frame 0, because its counter starts at 0.
void ScriptedInput::Schedule(long long channel, std::vector<InputEvent> events) {
    ScriptState& s = Script();
    std::size_t& frame = s.nextFrame[channel];
    // A counter never exceeds the queue length, so at most one list is added here.
    while (s.frames.size() <= frame)
        s.frames.emplace_back();
    for (InputEvent& e : events)
        s.frames[frame].push_back(std::move(e));
    ++frame;
}

void ScriptedInput::Press(Vector2 position, int fingerId) {
    using K = InputEvent::Kind;
    // Stored when the command is queued, not when it plays, so a Release queued right after finds
    // it.
    Script().fingerPosition[fingerId] = position;
    std::vector<InputEvent> events{Event(K::PointerDown, fingerId, position)};
    if (fingerId == 0) events.push_back(Event(K::MouseButtonDown, 0, position));
    Schedule(FingerChannel(fingerId), std::move(events));
}

void ScriptedInput::Move(Vector2 position, int fingerId) {
    using K = InputEvent::Kind;
    Script().fingerPosition[fingerId] = position;
    std::vector<InputEvent> events{Event(K::PointerMove, fingerId, position)};
    if (fingerId == 0) events.push_back(Event(K::MouseMove, 0, position));
    Schedule(FingerChannel(fingerId), std::move(events));
}

void ScriptedInput::Release(int fingerId) {
    using K = InputEvent::Kind;
    const Vector2 position = Script().fingerPosition[fingerId];
    std::vector<InputEvent> events{Event(K::PointerUp, fingerId, position)};
    if (fingerId == 0) events.push_back(Event(K::MouseButtonUp, 0, position));
    Schedule(FingerChannel(fingerId), std::move(events));
}

void ScriptedInput::Cancel(int fingerId) {
    using K = InputEvent::Kind;
    const Vector2 position = Script().fingerPosition[fingerId];
    std::vector<InputEvent> events{Event(K::PointerCancel, fingerId, position)};
    // Canceling has no mouse counterpart, so the button simply goes up, as in Release.
    if (fingerId == 0) events.push_back(Event(K::MouseButtonUp, 0, position));
    Schedule(FingerChannel(fingerId), std::move(events));
}

void ScriptedInput::Tap(Vector2 position, int fingerId) {
    Press(position, fingerId);
    Release(fingerId);
}

void ScriptedInput::Drag(Vector2 from, Vector2 to, int steps, int fingerId) {
    Press(from, fingerId);
    // With no step at all the finger would lift at `from` and never reach `to`.
    if (steps < 1) steps = 1;
    // From x 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100; with the press and release
    // that takes 6 frames.
    for (int i = 1; i <= steps; ++i)
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), fingerId);
    Release(fingerId);
}

void ScriptedInput::MoveMouse(Vector2 position) {
    Schedule(Hover, {Event(InputEvent::Kind::MouseMove, 0, position)});
}

void ScriptedInput::Scroll(Vector2 delta) {
    Schedule(Wheel, {Event(InputEvent::Kind::Wheel, 0, delta)});
}

void ScriptedInput::TypeText(std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(utf8);
    Schedule(Text, {std::move(e)});
}

void ScriptedInput::PressKey(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Schedule(KeyChannel(key), {e});
}

void ScriptedInput::ReleaseKey(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = key;
    Schedule(KeyChannel(key), {e});
}

void ScriptedInput::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

std::size_t ScriptedInput::pendingFrames() {
    return Script().frames.size();
}

// Queue and counters must be emptied together: a leftover counter of 3 would delay that channel's
// next command by three frames. Finger positions stay, so a later Release still knows where to
// lift.
void ScriptedInput::Clear() {
    ScriptState& s = Script();
    s.frames.clear();
    s.nextFrame.clear();
}

std::vector<InputEvent> ScriptedInput::TakeFrameEvents() {
    ScriptState& s = Script();
    std::vector<InputEvent> events;
    if (!s.frames.empty()) {
        events = std::move(s.frames.front());
        s.frames.pop_front();
    }
    // The counters follow the popped frame: 2 becomes 1. One at 0 stays there, since the unsigned
    // value would wrap around.
    for (auto& [channel, frame] : s.nextFrame)
        if (frame > 0) --frame;
    return events;
}

void ScriptedInput::Reset() {
    Deactivate();
    Script().fingerPosition.clear();
}

} // namespace engine
