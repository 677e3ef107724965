/*
 * Turns a stream of raw events into the picture of one frame: touches with phases, and held, down
 * and up flags for buttons and keys. BeginFrame first ages the previous frame, then offers the
 * carried-over and new events in order to Apply, which changes the state or refuses an event that
 * would hide a press or release already shown this frame. Refused events go to carried_ and are
 * tried again next frame. Write and Read store all of this, carried_ included, in one fixed field
 * order that both must share.
 */
#include "engine/input/InputState.h"

#include "engine/core/ByteStream.h"
#include "engine/input/InputTape.h"

#include <algorithm>

namespace engine {

namespace {

/// Events of one channel (a finger, a mouse button, a key) keep their order: once one of them
/// waits for the next frame, the later ones of that channel wait too.
struct Channel {
    int kind; // 0 finger, 1 mouse button, 2 key, -1 none
    int id;
    bool operator==(const Channel&) const = default;
};

// The kind keeps equal ids apart: finger 1 is {0, 1} and the secondary mouse button is {1, 1}.
// Mouse moves, wheel, text and focus loss have no channel, so they are applied at once even while
// other events wait.
Channel ChannelOf(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
    case K::PointerCancel:
        return {0, e.id};
    case K::MouseButtonDown:
    case K::MouseButtonUp:
        return {1, e.id};
    case K::KeyDown:
    case K::KeyUp:
        return {2, static_cast<int>(e.key)};
    default:
        return {-1, 0};
    }
}

} // namespace

void InputState::Clear() {
    *this = InputState{};
}

namespace {

// Limit given to the reader for the touch count, which sizes touches_ before any touch is read.
constexpr std::uint64_t MostFingers = 64;

void WriteVector(ByteWriter& out, Vector2 v) {
    out.F32(v.x);
    out.F32(v.y);
}

Vector2 ReadVector(ByteReader& in) {
    // x is read in its own statement because C++ leaves the evaluation order of function arguments
    // open; two reads inside one call could swap x and y.
    const float x = in.F32();
    return Vector2(x, in.F32());
}

// No length is written, since N is fixed by the type. Changing the array size therefore changes
// the byte layout.
template <std::size_t N> void WriteFlags(ByteWriter& out, const std::array<bool, N>& flags) {
    for (bool f : flags)
        out.Bool(f);
}

template <std::size_t N> void ReadFlags(ByteReader& in, std::array<bool, N>& flags) {
    for (bool& f : flags)
        f = in.Bool();
}

} // namespace

void InputState::Write(ByteWriter& out) const {
    out.Varint(touches_.size());
    for (const Touch& t : touches_) {
        out.SignedVarint(t.fingerId);
        WriteVector(out, t.position);
        WriteVector(out, t.rawPosition);
        WriteVector(out, t.deltaPosition);
        out.F32(t.deltaTime);
        out.U8(static_cast<std::uint8_t>(t.phase));
    }
    out.Bool(mouseTouch_);
    WriteFlags(out, mouseHeld_);
    WriteFlags(out, mouseDown_);
    WriteFlags(out, mouseUp_);
    WriteVector(out, mousePosition_);
    WriteVector(out, scrollDelta_);
    // Keys are few and mostly up: only the held, pressed or released ones are written.
    std::vector<std::uint64_t> keys;
    for (std::size_t k = 0; k < KeyCount; ++k)
        if (keyHeld_[k] || keyDown_[k] || keyUp_[k]) keys.push_back(k);
    out.Varint(keys.size());
    for (std::uint64_t k : keys) {
        out.Varint(k);
        // Bit 1 is held, 2 is down and 4 is up: a key pressed this frame and still held is stored
        // as 3, one released this frame as 4.
        out.U8(
            static_cast<std::uint8_t>((keyHeld_[k] ? 1 : 0) | (keyDown_[k] ? 2 : 0) | (keyUp_[k] ? 4 : 0)));
    }
    out.Text(text_);
    InputTape::Write(out, carried_);
    out.F32(deltaSeconds_);
}

void InputState::Read(ByteReader& in) {
    // Clearing first matters because keys absent from the data are not mentioned in it and must
    // end up as all false.
    Clear();
    touches_.resize(in.Count(MostFingers));
    for (Touch& t : touches_) {
        t.fingerId = static_cast<int>(in.SignedVarint());
        t.position = ReadVector(in);
        t.rawPosition = ReadVector(in);
        t.deltaPosition = ReadVector(in);
        t.deltaTime = in.F32();
        const std::uint8_t phase = in.U8();
        // Relies on Canceled being the last enumerator; a phase added after it would be rejected
        // here.
        if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled))
            throw ByteStreamError("a touch of unknown phase");
        t.phase = static_cast<TouchPhase>(phase);
    }
    mouseTouch_ = in.Bool();
    ReadFlags(in, mouseHeld_);
    ReadFlags(in, mouseDown_);
    ReadFlags(in, mouseUp_);
    mousePosition_ = ReadVector(in);
    scrollDelta_ = ReadVector(in);
    const std::uint64_t keys = in.Count(KeyCount);
    for (std::uint64_t i = 0; i < keys; ++i) {
        // The limit is the highest valid index rather than the number of keys, as k indexes the
        // three flag arrays next.
        const std::uint64_t k = in.Count(KeyCount - 1);
        const std::uint8_t bits = in.U8();
        keyHeld_[k] = bits & 1;
        keyDown_[k] = bits & 2;
        keyUp_[k] = bits & 4;
    }
    text_ = in.Text();
    carried_ = InputTape::Read(in);
    deltaSeconds_ = in.F32();
}

void InputState::BeginFrame(const std::vector<InputEvent>& events, float deltaSeconds) {
    deltaSeconds_ = deltaSeconds;
    // Fingers that ended last frame are gone; the others stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.f);
        t.deltaTime = deltaSeconds;
    }
    // Touch 0 may have been ended by a finger event while the mouse drove it. Keeping mouseTouch_
    // true only while touch 0 exists is what lets the button release in Apply use FindTouch(0)
    // without a null check.
    if (mouseTouch_ && !FindTouch(0)) mouseTouch_ = false;
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    scrollDelta_ = Vector2(0.f);
    text_.clear();

    // The work list is separate from carried_ because the loop refills carried_, and a focus loss
    // may empty it midway. Example: down, up, down of one key in a single frame. Frame 1 applies
    // the first down and carries the rest, frame 2 applies the up and carries the second down, and
    // frame 3 applies that one.
    std::vector<InputEvent> pending;
    pending.swap(carried_);
    pending.insert(pending.end(), events.begin(), events.end());
    std::vector<Channel> waiting;
    for (const InputEvent& e : pending) {
        const Channel channel = ChannelOf(e);
        const bool channelWaits =
            channel.kind >= 0 && std::find(waiting.begin(), waiting.end(), channel) != waiting.end();
        // A waiting channel skips Apply altogether. Otherwise a later event could be accepted
        // ahead of the one that waits, and the order within the channel would break.
        if (channelWaits || !Apply(e)) {
            carried_.push_back(e);
            if (channel.kind >= 0 && !channelWaits) waiting.push_back(channel);
        }
    }
}

// False means not yet, and is returned before anything has changed, so the same event can be
// offered again next frame. Events that make no sense, such as an unknown button, return true and
// are thereby dropped.
bool InputState::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::PointerDown:
        return PointerDown(e.id, e.position);
    case K::PointerMove:
        PointerMove(e.id, e.position);
        return true;
    case K::PointerUp:
    case K::PointerCancel:
        return PointerEnd(e.id, e.position, e.kind == K::PointerCancel);
    case K::MouseMove:
        mousePosition_ = e.position;
        if (e.mouseActsAsTouch && mouseTouch_) PointerMove(0, e.position);
        return true;
    case K::MouseButtonDown: {
        if (!InRange(e.id)) return true;
        // The button was released this frame; pressing it now would show up and held together, so
        // the press waits.
        if (mouseUp_[e.id]) return false;
        mousePosition_ = e.position;
        // A repeated down for a button already held is not a new press.
        if (!mouseHeld_[e.id]) mouseDown_[e.id] = true;
        mouseHeld_[e.id] = true;
        // The primary button stands in for the first finger unless a real finger is already down.
        if (e.id == 0 && e.mouseActsAsTouch && !FindTouch(0) && PointerDown(0, e.position))
            mouseTouch_ = true;
        return true;
    }
    case K::MouseButtonUp: {
        if (!InRange(e.id)) return true;
        const bool endsTouch = e.id == 0 && e.mouseActsAsTouch && mouseTouch_;
        // The touch is checked as well as the button, because touch 0 can have begun this frame
        // without a fresh button press. Both releases must land in the same frame, so either one
        // holds the event back.
        if (mouseDown_[e.id] || (endsTouch && FindTouch(0)->phase == TouchPhase::Began)) return false;
        mousePosition_ = e.position;
        if (mouseHeld_[e.id]) mouseUp_[e.id] = true;
        mouseHeld_[e.id] = false;
        if (endsTouch) {
            // The result can be ignored: a touch still in Began was turned away above.
            PointerEnd(0, e.position, false);
            mouseTouch_ = false;
        }
        return true;
    }
    case K::Wheel:
        scrollDelta_ += e.position;
        return true;
    case K::KeyDown: {
        const std::size_t k = Index(e.key);
        if (k == 0 || k >= KeyCount) return true;
        if (keyUp_[k]) return false;
        // Key repeats arrive as further downs while the key is held and must not raise keyDown
        // again.
        if (!keyHeld_[k]) keyDown_[k] = true;
        keyHeld_[k] = true;
        return true;
    }
    case K::KeyUp: {
        const std::size_t k = Index(e.key);
        if (k == 0 || k >= KeyCount) return true;
        if (keyDown_[k]) return false;
        if (keyHeld_[k]) keyUp_[k] = true;
        keyHeld_[k] = false;
        return true;
    }
    case K::Text:
        text_ += e.text;
        return true;
    case K::FocusLost:
        ReleaseEverything();
        return true;
    }
    return true;
}

Touch* InputState::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputState::PointerDown(int fingerId, Vector2 position) {
    if (Touch* t = FindTouch(fingerId)) {
        // The same finger lifted this frame: its new touch starts next frame.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        // A second down for a finger that is still on the screen counts as a move, so a finger id
        // appears at most once in touches_.
        PointerMove(fingerId, position);
        return true;
    }
    Touch t;
    t.fingerId = fingerId;
    t.position = t.rawPosition = position;
    t.deltaTime = deltaSeconds_;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    return true;
}

void InputState::PointerMove(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (position == t->position) return;
    // Moves within a frame add up: from x 10 to 14 to 20 gives a delta of 10. Going back to 10
    // gives a delta of 0, yet the phase stays Moved.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame keeps Began even when it moves, so its start is not hidden.
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
}

bool InputState::PointerEnd(int fingerId, Vector2 position, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
    // The start has not been seen for a whole frame yet, so the end waits.
    if (t->phase == TouchPhase::Began) return false;
    // Must come before the phase is set, because PointerMove ignores touches that have ended; the
    // last stretch of movement would be lost.
    PointerMove(fingerId, position);
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    return true;
}

// Nothing is put off here, unlike a normal release: a key pressed earlier in this same frame
// reports both down and up.
void InputState::ReleaseEverything() {
    for (Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    mouseTouch_ = false;
    for (int b = 0; b < MouseButtonCount; ++b) {
        if (mouseHeld_[b]) mouseUp_[b] = true;
        mouseHeld_[b] = false;
    }
    for (std::size_t k = 0; k < KeyCount; ++k) {
        if (keyHeld_[k]) keyUp_[k] = true;
        keyHeld_[k] = false;
    }
    // A press still waiting would otherwise go down next frame, after everything was let go.
    carried_.clear();
}

// Looks at keys alone; mouse buttons and touches do not count.
bool InputState::anyKey() const {
    return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; });
}

} // namespace engine
