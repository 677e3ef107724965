#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

/// How the window is made.
struct WindowDesc {
    std::string title = "Floatfall";
    /// Size in screen points; the drawable (engine::Screen) is larger on high-DPI displays.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    /// Whether the loop is held to Application::targetFrameRate(); a capture run draws as fast as it
    /// can, whatever frame rate a screen asks for.
    bool holdFrameRate = true;
};

/// The game's one window and its OpenGL 3.3 core context (SDL2). It polls the SDL events once per
/// frame, first of all systems, hands each to the listeners, turns focus changes into
/// Engine::SendApplicationFocus, minimising into SendApplicationPause and a close request into
/// Application::Quit, and keeps engine::Screen at the drawable size. Headless runs never make one.
class Window {
public:
    /// BeginFrame order of the event poll: before every other system, input included.
    static constexpr int EventPollOrder = -10000;
    /// Render order of the buffer swap: right after the ImGui draw (ImGuiLayer::PresentOrder).
    static constexpr int SwapOrder = 1001;

    using EventListener = std::function<void(const SDL_Event&)>;

    /// Opens the window with a current GL context and joins the frame loop. Returns null, with the
    /// reason in the log, when the run is headless, SDL video or the GL context cannot start, or a
    /// window already exists.
    static Window* Create(const WindowDesc& desc = {});
    /// The open window, or null (always null when headless).
    static Window* Current();
    /// Closes the window and its context (the ImGui context stays, for headless use).
    static void Destroy();

    /// Registers `listener` for every polled SDL event; works before the window exists.
    /// Returns an id for RemoveEventListener.
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);
    /// Hands `event` to the listeners and the window's own handling, as the poll does (tests).
    static void DispatchEvent(const SDL_Event& event);

    /// Size of the drawable in pixels.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    /// Reads the frame drawn so far (call before the swap) as RGBA rows, top row first.
    /// Returns false when the GL read fails.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    /// Runs `action` once, after the ImGui draw and before the swap of the next frame that
    /// presents (a screenshot).
    void RunBeforeSwap(std::function<void()> action);

    /// Frames per second the loop is held to now; 0 when it is not held.
    int heldFrameRate() const;

    /// Name of the SDL video driver in use ("x11", "wayland", "offscreen").
    std::string videoDriver() const;
    /// GL_RENDERER and GL_VERSION of the context.
    std::string rendererName() const;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    Window() = default;
    friend class WindowSystem;
    void PollEvents();
    /// Quit, focus, pause and resize; works without a window so tests can send events.
    static void HandleOwnEvent(const SDL_Event& event);
    void RefreshSize();
    void Swap();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool holdFrameRate_ = true;
    bool vsync_ = false;
    std::vector<std::function<void()>> beforeSwap_;
    void* lastFrameFence_ = nullptr; // GLsync of the frame before this one
};

} // namespace engine
