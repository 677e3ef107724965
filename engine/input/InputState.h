#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class ByteReader;
class ByteWriter;

/// What the input looks like during one frame, built from the raw events of one source.
///
/// A press and a release of the same finger, button or key within one frame would otherwise be
/// invisible to code that polls once per frame; the release (and whatever follows it on the same
/// channel) is carried over to the next frame instead, so every press is seen for at least one frame.
class InputState {
public:
    static constexpr int MouseButtonCount = 3;

    /// Starts a new frame of `deltaSeconds` and applies `events` (carried-over events first).
    void BeginFrame(const std::vector<InputEvent>& events, float deltaSeconds);
    /// Forgets everything (engine reset, a source switch).
    void Clear();
    /// The whole state, held fingers and carried-over events included, so that a recording can
    /// start from it.
    void Write(ByteWriter& out) const;
    /// Throws ByteStreamError on damaged data (the state is then unspecified: Clear it).
    void Read(ByteReader& in);

    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseButton(int b) const { return InRange(b) && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return InRange(b) && mouseDown_[b]; }
    bool mouseButtonUp(int b) const { return InRange(b) && mouseUp_[b]; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    bool key(KeyCode k) const { return keyHeld_[Index(k)]; }
    bool keyDown(KeyCode k) const { return keyDown_[Index(k)]; }
    bool keyUp(KeyCode k) const { return keyUp_[Index(k)]; }
    bool anyKey() const;
    bool anyKeyDown() const;
    const std::string& text() const { return text_; }

private:
    static bool InRange(int b) { return b >= 0 && b < MouseButtonCount; }
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    /// Applies one event; false when it has to wait for the next frame.
    bool Apply(const InputEvent& e);
    Touch* FindTouch(int fingerId);
    bool PointerDown(int fingerId, Vector2 position);
    void PointerMove(int fingerId, Vector2 position);
    bool PointerEnd(int fingerId, Vector2 position, bool canceled);
    void ReleaseEverything();

    static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

    std::vector<Touch> touches_;
    bool mouseTouch_ = false; // touch 0 is being driven by the mouse
    std::array<bool, MouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_{0.f};
    Vector2 scrollDelta_{0.f};
    std::array<bool, KeyCount> keyHeld_{}, keyDown_{}, keyUp_{};
    std::string text_;
    std::vector<InputEvent> carried_;
    float deltaSeconds_ = 0.f;
};

} // namespace engine
