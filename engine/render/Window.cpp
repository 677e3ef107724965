#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Gl.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RasteriserThreads.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace engine {

namespace {

struct Listener {
    int id;
    Window::EventListener callback;
};

struct WindowState {
    std::unique_ptr<Window> window;
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    FramePacer pacer;
    FramePacer::Clock::time_point frameStart{};
    /// Time the last swap waited for the display's refresh (vsync), which is not work.
    double swapWaitSeconds = 0.0;
};

WindowState& WindowData() {
    static WindowState state;
    return state;
}

} // namespace

/// The window's three places in the frame: event poll (first), swap (after ImGui) and pacing.
class WindowSystem {
public:
    class Poll final : public EngineSystem {
    public:
        void BeginFrame() override {
            if (Window* w = Window::Current()) {
                WindowData().frameStart = FramePacer::Clock::now();
                w->PollEvents();
            }
        }
    };
    class Swap final : public EngineSystem {
    public:
        void Render() override {
            if (Window* w = Window::Current()) w->Swap();
        }
        void EndFrame() override {
            Window* window = Window::Current();
            if (!window) return;
            // Holds the loop to the target frame rate when vsync does not (offscreen, Xvfb, no vsync).
            const auto now = FramePacer::Clock::now();
            // The scene's scale follows the frame's work, not the sleep below: a loop held to 60
            // that could run at 90 is not slow. A loop that is not held aims at 60 all the same.
            const int fps = window->heldFrameRate();
            const double busy = std::chrono::duration<double>(now - WindowData().frameStart).count();
            RenderScale::ObserveFrame(busy - WindowData().swapWaitSeconds, 1.0 / (fps > 0 ? fps : 60));
            const auto deadline = WindowData().pacer.Deadline(now, fps);
            if (deadline > now) std::this_thread::sleep_until(deadline);
        }
    };
    static Poll poll;
    static Swap swap;
};

WindowSystem::Poll WindowSystem::poll;
WindowSystem::Swap WindowSystem::swap;

Window* Window::Create(const WindowDesc& desc) {
    WindowState& s = WindowData();
    if (Application::isHeadless()) {
        Log::Info("headless run: no window");
        return nullptr;
    }
    if (s.window) {
        Log::Error("a window is already open");
        return nullptr;
    }
    // Read by the driver when the first context is made.
    const int rasteriserThreads = RasteriserThreads::Choose();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* sdlWindow =
        SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, desc.width), std::max(1, desc.height), flags);
    if (!sdlWindow) {
        Log::Error("cannot open the window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Log::Error("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    const bool vsync = SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0) == 0 && desc.vsync;
    if (desc.vsync && !vsync) Log::Info("vsync not available: {}", SDL_GetError());

    s.window.reset(new Window());
    Window& w = *s.window;
    w.window_ = sdlWindow;
    w.context_ = context;
    w.holdFrameRate_ = desc.holdFrameRate;
    w.vsync_ = vsync;
    w.RefreshSize();
    const std::string renderer = w.rendererName();
    Log::Info("window {}x{} px, video driver {}, {}", w.drawableWidth_, w.drawableHeight_, w.videoDriver(),
              renderer);
    if (rasteriserThreads > 0 && renderer.find("llvmpipe") != std::string::npos)
        Log::Info("software rasteriser: {} threads", rasteriserThreads);

    Engine::AddSystem(&WindowSystem::poll, EventPollOrder);
    Engine::AddSystem(&WindowSystem::swap, SwapOrder);
    SceneRenderer::Install();
    ImGuiLayer::AttachWindow(sdlWindow, context);
    DebugOverlay::Install();
    return &w;
}

Window* Window::Current() {
    return WindowData().window.get();
}

void Window::Destroy() {
    WindowState& s = WindowData();
    if (!s.window) return;
    ImGuiLayer::DetachWindow();
    SceneRenderer::ReleaseGpu();
    Engine::RemoveSystem(&WindowSystem::poll);
    Engine::RemoveSystem(&WindowSystem::swap);
    s.window.reset();
    s.pacer.Reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::~Window() {
    if (lastFrameFence_) glDeleteSync(static_cast<GLsync>(lastFrameFence_));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

int Window::AddEventListener(EventListener listener) {
    WindowState& s = WindowData();
    const int id = s.nextListenerId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void Window::RemoveEventListener(int id) {
    auto& l = WindowData().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Listener& x) { return x.id == id; }), l.end());
}

void Window::DispatchEvent(const SDL_Event& event) {
    HandleOwnEvent(event);
    // A listener may add or remove listeners; walk a copy of this moment's list.
    const std::vector<Listener> listeners = WindowData().listeners;
    for (const Listener& l : listeners)
        l.callback(event);
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        DispatchEvent(event);
}

void Window::HandleOwnEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        Application::Quit();
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Engine::SendApplicationFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Engine::SendApplicationFocus(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Engine::SendApplicationPause(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Engine::SendApplicationPause(false);
        break;
    // One resize may raise both events; the size is read afresh from SDL each time, so the second
    // does no harm.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        if (Window* w = Current()) w->RefreshSize();
        break;
    default:
        break;
    }
}

// Sizes are held at 1 or more, so nothing that divides by them meets a zero, and a dpi of 0 stands
// for unknown.
void Window::RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawableWidth_ = std::max(1, w);
    drawableHeight_ = std::max(1, h);
    float dpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.f;
    Screen::SetSize(drawableWidth_, drawableHeight_, dpi);
}

bool Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = drawableWidth_;
    height = drawableHeight_;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("glReadPixels failed (GL error {:#x})", error);
        return false;
    }
    // GL rows start at the bottom; pictures start at the top.
    rgba.resize(bottomUp.size());
    // Rows are copied in reverse: with a height of 4, picture row 0 comes from GL row 3. After a
    // failed read `rgba` is left untouched, though width and height are already set.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + row * (height - 1 - y), row, rgba.data() + row * y);
    return true;
}

// The queue belongs to the window, so actions still waiting when it is destroyed never run.
void Window::RunBeforeSwap(std::function<void()> action) {
    beforeSwap_.push_back(std::move(action));
}

void Window::Swap() {
    auto actions = std::move(beforeSwap_);
    beforeSwap_.clear();
    for (auto& action : actions)
        action();
    const auto swapStart = FramePacer::Clock::now();
    SDL_GL_SwapWindow(window_);
    // With vsync the swap sleeps until the display's refresh: a frame that fits waits there too.
    // Without it (a software driver, a capture run) the swap is where the picture is finished and
    // copied out, which is the frame's work.
    WindowData().swapWaitSeconds =
        vsync_ ? std::chrono::duration<double>(FramePacer::Clock::now() - swapStart).count() : 0.0;
    // A swap need not wait for anything (SDL's offscreen driver swaps a pbuffer, which does
    // nothing), and then a loop that is not held back queues frames, and their memory, without
    // end. Waiting for the previous frame keeps at most one frame in flight, drawing beside the next.
    if (lastFrameFence_) {
        auto* fence = static_cast<GLsync>(lastFrameFence_);
        constexpr GLuint64 OneSecond = 1'000'000'000;
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, OneSecond);
        glDeleteSync(fence);
    }
    lastFrameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

int Window::heldFrameRate() const {
    const int fps = Application::targetFrameRate();
    return holdFrameRate_ && fps > 0 ? fps : 0;
}

std::string Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string Window::rendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", GL " + (version ? version : "?");
}

} // namespace engine
