/*
 * Hands made-up SDL events to Window::DispatchEvent and checks what comes out on the other side:
 * callbacks on a Behaviour, the focus and quit state of Application, and calls to registered
 * listeners. No event queue is involved, so each effect is checked right after the dispatch that
 * caused it. The last test opens real windows on SDL's offscreen driver and has to put the
 * headless switch and the target frame rate back, since both are process-wide.
 */
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Window.h"
#include "tests/support/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Window;

// Both callbacks write into one vector, so a single comparison checks the order across focus and
// pause as well as the values.
class FocusProbe final : public engine::Behaviour {
public:
    std::vector<std::string> seen;
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

class WindowTest : public testsupport::EngineTest {};

TEST_F(WindowTest, HeadlessRunsMakeNoWindow) {
    EXPECT_EQ(Window::Create(), nullptr);
    EXPECT_EQ(Window::Current(), nullptr);
    EXPECT_TRUE(log.Contains("headless run: no window"));
}

TEST_F(WindowTest, FocusMinimiseAndQuitReachTheGame) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<FocusProbe>();
    Window::DispatchEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(engine::Application::isFocused());
    Window::DispatchEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Window::DispatchEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Window::DispatchEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    // One entry per dispatch: minimising gives "pause" without a second "blur", and restoring
    // gives "resume" without a second "focus".
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
    EXPECT_TRUE(engine::Application::isFocused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Window::DispatchEvent(quit);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(WindowTest, ListenersGetEveryEventUntilRemovedEvenFromInsideADispatch) {
    std::vector<int> calls;
    int second = 0;
    // The lambda takes second by reference because its id is only assigned by the next
    // AddEventListener call; a copy would still hold 0.
    const int first = Window::AddEventListener([&](const SDL_Event& e) {
        calls.push_back(static_cast<int>(e.type));
        // Removing another listener during dispatch takes effect from the next event.
        Window::RemoveEventListener(second);
    });
    second = Window::AddEventListener([&](const SDL_Event&) { calls.push_back(-1); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    Window::DispatchEvent(key);
    Window::DispatchEvent(key);
    Window::RemoveEventListener(first);
    Window::DispatchEvent(key);
    // The first dispatch gives SDL_KEYDOWN and -1, the second only SDL_KEYDOWN because second is
    // gone, and the third nothing.
    EXPECT_EQ(calls, (std::vector<int>{SDL_KEYDOWN, -1, SDL_KEYDOWN}));
}

TEST_F(WindowTest, ACaptureWindowIsNotHeldToTheFrameRateAScreenAsksFor) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Application::SetHeadless(false);
    const int saved = engine::Application::targetFrameRate();
    for (const bool hold : {true, false}) {
        engine::WindowDesc desc;
        desc.width = desc.height = 64;
        desc.vsync = false;
        desc.holdFrameRate = hold;
        // A failed Create leaves the loop rather than the test, so the restoring lines at the end
        // still run.
        Window* window = Window::Create(desc);
        if (!window) break;
        // The home screen asks for 60 after the window opened.
        engine::Application::SetTargetFrameRate(60);
        EXPECT_EQ(window->heldFrameRate(), hold ? 60 : 0);
        engine::Application::SetTargetFrameRate(-1);
        EXPECT_EQ(window->heldFrameRate(), 0);
        Window::Destroy();
    }
    engine::Application::SetTargetFrameRate(saved);
    engine::Application::SetHeadless(true);
}

} // namespace
