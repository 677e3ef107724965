/*
 * Feeds input from two sources, queued script commands and hand-built SDL events, and checks what
 * game code would poll from Input afterwards. Nothing shows up at the moment of feeding: each test
 * queues its input, runs a frame with Frames(1), and only then reads touches, mouse, keys or text.
 * ScriptedInput::Activate() comes before any script command and shuts out the device events. Tests
 * that feed SDL events leave it out.
 */
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Window.h"
#include "tests/support/EngineTest.h"

#include <SDL.h>

#include <vector>

using namespace engine;

namespace {

class InputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The expected y values of the device tests are computed from this height of 960.
        Screen::SetSize(540, 960);
    }
    // Lists the phases in touch order, so one comparison checks the number of touches, their order
    // and their state.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::touches())
            out.push_back(t.phase);
        return out;
    }
};

// `which` tells a real mouse (0 here) from the mouse events SDL derives from a finger, which carry
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

} // namespace

// All three commands are queued before the first frame, yet they play back one per frame. The
// delta is measured from the previous frame, (130, 240) - (100, 200) = (30, 40), while rawPosition
// keeps the point of the press until the finger is gone.
TEST_F(InputTest, ScriptedFingerGoesThroughEveryPhaseOnePerFrame) {
    ScriptedInput::Activate();
    ScriptedInput::Press({100.f, 200.f});
    ScriptedInput::Move({130.f, 240.f});
    ScriptedInput::Release();
    struct Step {
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    const Step steps[] = {
        {TouchPhase::Began, {100.f, 200.f}, {0.f, 0.f}},
        {TouchPhase::Moved, {130.f, 240.f}, {30.f, 40.f}},
        {TouchPhase::Ended, {130.f, 240.f}, {0.f, 0.f}},
    };
    for (const Step& step : steps) {
        Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, step.phase);
        EXPECT_EQ(t.position, step.position);
        EXPECT_EQ(t.deltaPosition, step.delta);
        EXPECT_EQ(t.rawPosition, Vector2(100.f, 200.f));
    }
    // The finger is gone the frame after it ended.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, HeldFingerIsStationaryAndCancelEndsIt) {
    ScriptedInput::Activate();
    ScriptedInput::Press({10.f, 10.f}, 3);
    // The first frame reports Began; the two after it have no new command for the finger, so it is
    // Stationary by the third.
    Frames(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    ScriptedInput::Cancel(3);
    Frames(1);
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Canceled});
}

TEST_F(InputTest, TwoFingersAreIndependentAndOldestComesFirst) {
    ScriptedInput::Activate();
    ScriptedInput::Press({10.f, 10.f}, 0);
    Frames(1);
    ScriptedInput::Press({50.f, 50.f}, 1);
    // Commands for different fingers share a frame: finger 0 ends in the same frame in which
    // finger 1 begins. The ended finger still counts as a touch for that frame and stays first,
    // being the older one.
    ScriptedInput::Release(0);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Began}));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, ScriptedFingerZeroDrivesThePrimaryMouseButton) {
    ScriptedInput::Activate();
    // A tap takes two frames, down in the first and up in the second, so the button never reads as
    // down and up at once.
    ScriptedInput::Tap({40.f, 60.f});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(40.f, 60.f, 0.f));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Another finger leaves the mouse alone.
    ScriptedInput::Press({5.f, 5.f}, 1);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseActsAsTouchZeroWithYUp) {
    // SDL reports window coordinates with y down; the game sees pixels with y up.
    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 160));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100.f, 800.f));
    EXPECT_EQ(Input::mousePosition(), Vector3(100.f, 800.f, 0.f));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // Window y 60 becomes 900, so moving up the window gives a positive delta: (120 - 100, 900 -
    // 800) = (20, 100).
    Input::FeedSdlEvent(MouseMotion(120, 60));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20.f, 100.f));

    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 120, 60));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseMadeFromAFingerNeverAddsASecondTouch) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL finger ids can be any large number; the game sees the small id 0 instead.
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Input::FeedSdlEvent(finger);
    // SDL finger coordinates are fractions of the window: (0.5, 0.25) is x 270 and 240 down from
    // the top, thus y 720. The derived mouse event names the same point and must not count as
    // another touch, though the mouse button still reads as held.
    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270.f, 720.f));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
    // A quick click arrives between two frames; polling code must still see Began and Ended.
    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    // The release is held back until the next frame. Applied at once, it would hide the press from
    // code that polls once per frame.
    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    Frames(1);
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FocusLossCancelsFingersAndReleasesKeys) {
    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    Input::FeedSdlEvent(key);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The release events may never arrive once the window has lost focus, so everything held must
    // be let go here. The finger ends as Canceled rather than Ended, and the key reports a normal
    // key-up in the same frame.
    Input::FeedSdlEvent(focus);
    Frames(1);
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Canceled});
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ScriptReplacesTheDevice) {
    ScriptedInput::Activate();
    Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    // Two frames, so that a press delivered late would be noticed too.
    Frames(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysTextAndWheelFromTheScript) {
    ScriptedInput::Activate();
    ScriptedInput::TapKey(KeyCode::Return);
    // Accented letters and emoji take several bytes in UTF-8 and must come through whole.
    ScriptedInput::TypeText("héllo 🙂");
    ScriptedInput::Scroll({0.f, -2.f});
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "héllo 🙂");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.f, -2.f));
    // The key tap goes on into its up frame, while text and wheel movement last for a single frame
    // and then reset.
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::inputString().empty());
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.f, 0.f));
}

TEST_F(InputTest, DragMovesInEqualStepsThenReleases) {
    ScriptedInput::Activate();
    ScriptedInput::Drag({0.f, 0.f}, {0.f, 300.f}, 3);
    // One press, three moves and one release make five frames. Each move covers 300 / 3 = 100, and
    // the release repeats the last position, so 300 appears twice.
    EXPECT_EQ(ScriptedInput::pendingFrames(), 5u);
    std::vector<float> ys;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        ys.push_back(Input::GetTouch(0).position.y);
    }
    EXPECT_EQ(ys, (std::vector<float>{0.f, 100.f, 200.f, 300.f, 300.f}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TouchIndexOutOfRangeIsLoggedNotFatal) {
    // With no touches at all, index 2 is out of range: the call logs and still returns a Touch
    // whose fingerId is 0, so callers can't tell a failure by the id.
    const Touch t = Input::GetTouch(2);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(InputTest, EventsPolledByTheWindowReachInput) {
    // The window hands every polled event to its listeners; Input is one of them from the start.
    engine::Window::DispatchEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 950));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10.f, 10.f));
}
