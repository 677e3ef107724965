/*
 * Input events and a whole input state are written to a byte stream, read back and compared with
 * what went in. For the state, equality is judged by behaviour: the original and its copy get the
 * same next frame and must report the same touches. A stream with an impossible event kind has to
 * throw.
 */
#include "engine/core/ByteStream.h"
#include "engine/input/InputState.h"
#include "engine/input/InputTape.h"

#include <gtest/gtest.h>

namespace {

// Key, text and the mouse flag keep their defaults; events that need them are built in full below.
engine::InputEvent Event(engine::InputEvent::Kind kind, int id, engine::Vector2 at) {
    engine::InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    return e;
}

} // namespace

TEST(InputTape, AFrameOfEventsComesBackExactly) {
    using K = engine::InputEvent::Kind;
    std::vector<engine::InputEvent> events = {Event(K::PointerDown, 0, {10.25f, 900.f}),
                                              Event(K::PointerMove, 3, {-1.f, 0.f}),
                                              Event(K::FocusLost, 0, {})};
    events.push_back(engine::InputEvent{K::KeyDown, 0, {}, engine::KeyCode::F5, "", false});
    // The é takes more than one byte in UTF-8, so a length counted in characters would not fit.
    events.push_back(engine::InputEvent{K::Text, 0, {}, engine::KeyCode::None, "héllo", false});
    events.push_back(engine::InputEvent{K::MouseButtonDown, 0, {5.f, 6.f}, engine::KeyCode::None, "", true});
    engine::ByteWriter out;
    engine::InputTape::Write(out, events);
    engine::ByteReader in(out.bytes());
    const std::vector<engine::InputEvent> back = engine::InputTape::Read(in);
    // Stops the test before the loop, which indexes both lists.
    ASSERT_EQ(back.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(back[i].kind, events[i].kind);
        EXPECT_EQ(back[i].id, events[i].id);
        EXPECT_EQ(back[i].position, events[i].position);
        EXPECT_EQ(back[i].key, events[i].key);
        EXPECT_EQ(back[i].text, events[i].text);
        EXPECT_EQ(back[i].mouseActsAsTouch, events[i].mouseActsAsTouch);
    }
}

TEST(InputTape, AStateSavedMidTouchGoesOnAsTheOriginalDoes) {
    using K = engine::InputEvent::Kind;
    // A finger is down and a lift waits in the carried-over events (pressed and lifted in one frame).
    engine::InputState original;
    original.BeginFrame({Event(K::PointerDown, 0, {100.f, 200.f}), Event(K::PointerUp, 0, {120.f, 200.f})},
                        1.f / 60.f);
    engine::ByteWriter saved;
    original.Write(saved);
    engine::InputState copy;
    engine::ByteReader in(saved.bytes());
    copy.Read(in);

    const std::vector<engine::InputEvent> next = {Event(K::PointerDown, 1, {5.f, 5.f})};
    // Both get the same events and step, so a difference can come only from what was saved, the
    // waiting lift included.
    original.BeginFrame(next, 0.02f);
    copy.BeginFrame(next, 0.02f);
    ASSERT_EQ(copy.touches().size(), original.touches().size());
    for (std::size_t i = 0; i < original.touches().size(); ++i) {
        EXPECT_EQ(copy.touches()[i].fingerId, original.touches()[i].fingerId);
        EXPECT_EQ(copy.touches()[i].phase, original.touches()[i].phase);
        EXPECT_EQ(copy.touches()[i].position, original.touches()[i].position);
    }
}

TEST(InputTape, DamagedEventsAreAnError) {
    engine::ByteWriter out;
    // Announces one event, so the reader goes on to the bad kind.
    out.Varint(1);
    out.U8(200); // no such kind
    out.U8(0);
    engine::ByteReader in(out.bytes());
    EXPECT_THROW(engine::InputTape::Read(in), engine::ByteStreamError);
}
