/*
 * Packs one batch of input events into bytes and back. Each event is a kind byte and a byte of
 * field bits, followed by just those fields that differ from a default InputEvent. Read starts
 * from default events and fills in the marked fields, so the defaults in InputEvent are part of
 * the format, as are the numeric values of Kind and KeyCode. InputState uses the same form for its
 * carried-over events.
 */
#include "engine/input/InputTape.h"

#include "engine/core/ByteStream.h"

namespace engine {

namespace {

/// No frame of a real match holds anywhere near this many events.
constexpr std::uint64_t MostEventsInAFrame = 1u << 16;
// Counted in bytes of UTF-8 and checked after the text is read; exactly 65536 bytes still passes.
constexpr std::uint64_t LongestText = 1u << 16;

// Example: the primary button pressed at (10, 20) by a real mouse has id 0, so its bits are 2 + 16
// = 18 and two floats follow.
enum Field : std::uint8_t { HasId = 1, HasPosition = 2, HasKey = 4, HasText = 8, ActsAsTouch = 16 };

} // namespace

void InputTape::Write(ByteWriter& out, const std::vector<InputEvent>& events) {
    out.Varint(events.size());
    for (const InputEvent& e : events) {
        std::uint8_t fields = 0;
        if (e.id != 0) fields |= HasId;
        if (e.position.x != 0.f || e.position.y != 0.f) fields |= HasPosition;
        if (e.key != KeyCode::None) fields |= HasKey;
        if (!e.text.empty()) fields |= HasText;
        if (e.mouseActsAsTouch) fields |= ActsAsTouch;
        out.U8(static_cast<std::uint8_t>(e.kind));
        out.U8(fields);
        // The optional fields go out in the order id, position, key, text, and Read must take them
        // in that same order.
        if (fields & HasId) out.SignedVarint(e.id);
        if (fields & HasPosition) {
            out.F32(e.position.x);
            out.F32(e.position.y);
        }
        if (fields & HasKey) out.Varint(static_cast<std::uint64_t>(e.key));
        if (fields & HasText) out.Text(e.text);
    }
}

std::vector<InputEvent> InputTape::Read(ByteReader& in) {
    std::vector<InputEvent> events(in.Count(MostEventsInAFrame));
    for (InputEvent& e : events) {
        const std::uint8_t kind = in.U8();
        // Relies on FocusLost being the last kind. Inserting a kind before it would renumber the
        // later ones and change the meaning of existing data.
        if (kind > static_cast<std::uint8_t>(InputEvent::Kind::FocusLost))
            throw ByteStreamError("an input event of unknown kind " + std::to_string(kind));
        e.kind = static_cast<InputEvent::Kind>(kind);
        const std::uint8_t fields = in.U8();
        if (fields & HasId) {
            // Checked at 64 bits before narrowing, so a huge value is refused instead of wrapping
            // into some other valid id.
            const std::int64_t id = in.SignedVarint();
            if (id < INT32_MIN || id > INT32_MAX) throw ByteStreamError("a finger id out of range");
            e.id = static_cast<int>(id);
        }
        if (fields & HasPosition) {
            e.position.x = in.F32();
            e.position.y = in.F32();
        }
        if (fields & HasKey)
            e.key = static_cast<KeyCode>(in.Count(static_cast<std::uint64_t>(KeyCode::Count) - 1));
        if (fields & HasText) {
            e.text = in.Text();
            if (e.text.size() > LongestText) throw ByteStreamError("typed text past its limit");
        }
        e.mouseActsAsTouch = (fields & ActsAsTouch) != 0;
    }
    return events;
}

} // namespace engine
