/*
 * Answers per-frame input queries from one shared InputState and picks which source fills it.
 * Window events pile up in deviceQueue until the frame step, which takes one batch from the feed,
 * the script or that queue, in that order of preference, and applies it. The static Input
 * functions then read the result, so what they report stays fixed for the frame unless the state
 * is cleared or restored. A tap can watch each batch, and SaveState and RestoreState move the
 * whole state to and from bytes.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Window.h"

#include <utility>

namespace engine {

namespace {

/// Rebuilds the frame's input state first thing in the frame.
class InputSystem final : public EngineSystem {
public:
    InputSystem() {
        Engine::AddSystem(this, Input::SystemOrder);
        // The window polls its events first thing in the frame (before this system) and hands them over.
        Window::AddEventListener([](const SDL_Event& event) { Input::FeedSdlEvent(event); });
    }

    void BeginFrame() override {
        // A feed outranks both other sources, and this path returns before the check for a switch
        // between script and device.
        if (feed) {
            std::vector<InputEvent> events = feed();
            // The window listener keeps queueing while a feed is set. Without this, the backlog
            // would burst into the first frame after the feed ends.
            deviceQueue.clear();
            state.BeginFrame(events, Time::unscaledDeltaTime());
            if (tap) tap(events);
            return;
        }
        const bool scripted = ScriptedInput::active();
        // Switching sources mid-touch would leave fingers down forever; start clean instead.
        if (scripted != wasScripted_) state.Clear();
        wasScripted_ = scripted;
        std::vector<InputEvent> events;
        if (scripted) {
            events = ScriptedInput::TakeFrameEvents();
            deviceQueue.clear();
        } else {
            // The swap leaves deviceQueue empty, so whatever arrives from here on belongs to the
            // next frame.
            events.swap(deviceQueue);
        }
        state.BeginFrame(events, Time::unscaledDeltaTime());
        // The tap gets the new batch alone; events held over from earlier frames sit inside the
        // state. A recording therefore needs SaveState as its start as well as the tapped batches.
        if (tap) tap(events);
    }

    // The tap and the feed stay set across a reset.
    void OnReset() override {
        state.Clear();
        deviceQueue.clear();
        ScriptedInput::Reset();
        wasScripted_ = false;
    }

    InputState state;
    std::vector<InputEvent> deviceQueue;
    std::function<void(const std::vector<InputEvent>&)> tap;
    std::function<std::vector<InputEvent>()> feed;

private:
    bool wasScripted_ = false;
};

// Built on first call, so an Input function used during another file's static initialisation still
// finds a constructed system.
InputSystem& System() {
    static InputSystem system;
    return system;
}

// Joins the frame loop when the library loads, so no game code has to remember to.
[[maybe_unused]] const bool registered = (System(), true);

} // namespace

int Input::touchCount() {
    return static_cast<int>(System().state.touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = System().state.touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch: index {} out of range ({} touches)", index, touches.size());
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return System().state.touches();
}

bool Input::GetMouseButton(int button) {
    return System().state.mouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    return System().state.mouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    return System().state.mouseButtonUp(button);
}

Vector3 Input::mousePosition() {
    const Vector2 p = System().state.mousePosition();
    return Vector3(p.x, p.y, 0.f);
}

Vector2 Input::mouseScrollDelta() {
    return System().state.scrollDelta();
}

bool Input::GetKey(KeyCode key) {
    return System().state.key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return System().state.keyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return System().state.keyUp(key);
}

bool Input::anyKey() {
    return System().state.anyKey();
}

bool Input::anyKeyDown() {
    return System().state.anyKeyDown();
}

const std::string& Input::inputString() {
    return System().state.text();
}

void Input::QueueDeviceEvent(InputEvent event) {
    System().deviceQueue.push_back(std::move(event));
}

const InputState& Input::state() {
    return System().state;
}

// Held keys are forgotten without a release, so a key-up that arrives later raises no keyUp, and
// moves of a forgotten finger are ignored. Events already in deviceQueue stay for the next frame.
void Input::ConsumeFrame() {
    System().state.Clear();
}

void Input::SetFrameTap(std::function<void(const std::vector<InputEvent>&)> tap) {
    System().tap = std::move(tap);
}

void Input::SetFrameFeed(std::function<std::vector<InputEvent>()> feed) {
    System().feed = std::move(feed);
}

void Input::SaveState(ByteWriter& out) {
    System().state.Write(out);
}

void Input::RestoreState(ByteReader& in) {
    // Read fills the live state in place, so a throw halfway would leave a mix of old defaults and
    // damaged values on view; clear it before passing the error on.
    try {
        System().state.Read(in);
    } catch (...) {
        System().state.Clear();
        throw;
    }
}

} // namespace engine
