#include "app/WindowedRunner.h"

#include "app/MatchRunner.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScreenPreview.h"
#include "app/StartScenes.h"

#include "engine/audio/AudioSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace floatfall {

namespace {

/// The command line's scale, else the render settings file's; a wrong entry is reported and drawing
/// follows the frame time.
engine::RenderScaleSetting ChooseRenderScale(const WindowedOptions& options) {
    if (options.renderScale) return *options.renderScale;
    const auto loaded =
        engine::RenderScaleSetting::Load(engine::Application::contentDirectory() + "/settings/Render.json");
    for (const std::string& problem : loaded.Errors())
        engine::Log::Error(problem);
    return loaded.ok() ? loaded.value : engine::RenderScaleSetting{};
}

/// "Water 28800, Platform 3120, ..." for the layers that drew anything, largest first.
std::string TrianglesByLayer(const engine::RenderStats& drawn) {
    std::vector<std::pair<int, int>> layers;
    for (int layer = 0; layer < static_cast<int>(drawn.trianglesByLayer.size()); ++layer)
        if (const int triangles = drawn.trianglesByLayer[static_cast<std::size_t>(layer)]; triangles > 0)
            layers.emplace_back(triangles, layer);
    std::sort(layers.rbegin(), layers.rend());
    const auto& names = engine::PhysicsSettings::Get().layerNames;
    std::string text;
    for (const auto& [triangles, layer] : layers) {
        const std::string& name = names[static_cast<std::size_t>(layer)];
        text += (text.empty() ? "" : ", ") + (name.empty() ? std::to_string(layer) : name) + " " +
                std::to_string(triangles);
    }
    return text;
}

/// Screenshots on a machine without a display get a real GL context with no X server.
void ChooseVideoDriver(const WindowedOptions& options) {
    // A driver the user has set is left alone.
    if (options.screenshot.empty() || std::getenv("SDL_VIDEODRIVER")) return;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A display variable that is set but empty counts as no display.
    if ((!display || !*display) && (!wayland || !*wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

/// Plays the replay back at `speed` times the pace it was recorded at (as fast as it goes when
/// its last frame is to be written to `screenshot`); returns the exit code.
int PlayBack(ReplayPlayer& player, float speed, const std::string& screenshot) {
    player.Begin();
    const auto start = std::chrono::steady_clock::now();
    double played = 0.0;
    bool more = true;
    bool written = screenshot.empty();
    while (more && !engine::Application::quitRequested()) {
        played += player.nextSeconds();
        if (!screenshot.empty() && player.framesLeft() == 1)
            engine::Screenshot::CaptureAtSwap(screenshot, [&](bool ok) { written = ok; });
        more = player.Step();
        if (screenshot.empty())
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(played / speed)));
    }
    std::cout << player.Line() << '\n' << std::flush;
    if (player.firstDifferentFrame() >= 0) {
        engine::Log::Error("replay: the characters stood elsewhere than recorded from frame {} on",
                           player.firstDifferentFrame());
        return 1;
    }
    if (!written) {
        engine::Log::Error("screenshot {} was not written", screenshot);
        return 1;
    }
    return 0;
}

} // namespace

int RunWindowed(const WindowedOptions& options) {
    ChooseVideoDriver(options);
    engine::Application::SetHeadless(false);
    engine::Random::InitState(options.seed);
    const bool capturing = !options.screenshot.empty();

    ReplayPlayer player;
    int width = options.width, height = options.height;
    if (!options.replay.empty()) {
        const ReplayPlayer::Refusal refusal = player.Open(options.replay);
        if (refusal.exitCode != 0) {
            std::cerr << refusal.message << '\n';
            return refusal.exitCode;
        }
        // The match looks as it did on the screen it was played on.
        width = player.replay().start.screenWidth;
        height = player.replay().start.screenHeight;
    }

    // The sound device opens while the window and the first scene do; sounds wait for it, the game
    // does not.
    engine::AudioSystem::OpenDeviceInBackground();
    engine::WindowDesc desc;
    // A screenshot run draws as fast as it can; its time is fixed per frame anyway.
    desc.vsync = !capturing;
    desc.holdFrameRate = !capturing;
    desc.width = width;
    desc.height = height;
    engine::Window* window = engine::Window::Create(desc);
    if (!window) {
        engine::Log::Error(
            "no window: see the reason above (on a server, try SDL_VIDEODRIVER=offscreen or xvfb-run -a)");
        return 1;
    }
    // SDL falls back to a driver that shows nothing when there is no display; a player would stare
    // at nothing while the game runs on.
    const std::string driver = window->videoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        engine::Log::Error("no display: the window could not be shown (use --headless, xvfb-run -a, or "
                           "SDL_VIDEODRIVER=offscreen to render without one)");
        engine::Window::Destroy();
        return 1;
    }
    engine::RenderScale::Set(ChooseRenderScale(options));

    if (options.autoplay.autoplay || !options.replay.empty()) {
        const int code = options.replay.empty() ? RunMatches(options.autoplay, std::cout)
                                                : PlayBack(player, options.speed, options.screenshot);
        engine::Engine::SendApplicationQuit();
        engine::Engine::Reset();
        engine::AudioSystem::Shutdown();
        engine::Window::Destroy();
        return code;
    }
    auto recorder = options.replays.empty() ? nullptr
                                            : std::make_unique<ReplayRecorder>(RecorderSettings{
                                                  options.replays, options.keepReplays, true, options.seed});

    const int startScene = options.preview.empty() ? RegisterStartScenes(options.demo, options.match) : 0;
    if (!options.preview.empty()) RegisterPreviewScene(options.preview);
    engine::SceneManager::LoadSceneImmediate(startScene);

    const int frames = capturing ? std::max(1, options.frames) : options.frames;
    bool screenshotWritten = false;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    // The first frame compiles shaders and uploads meshes; the rate is the one after it.
    auto firstFrameEnd = start;
    int rendered = 0;
    while (!engine::Application::quitRequested() && (frames == 0 || rendered < frames)) {
        if (capturing && rendered == frames - 1)
            engine::Screenshot::CaptureAtSwap(options.screenshot, [&](bool ok) { screenshotWritten = ok; });
        const auto now = std::chrono::steady_clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        if (rendered == 1) firstFrameEnd = now;
        engine::Engine::Tick(capturing ? options.frameSeconds
                                       : (rendered == 0 ? options.frameSeconds : elapsed));
        ++rendered;
    }
    // A match left by closing the window is kept too.
    recorder.reset();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    const double steady = std::chrono::duration<double>(end - firstFrameEnd).count();
    const engine::RenderStats& drawn = engine::SceneRenderer::lastFrame();
    engine::Log::Info("rendered {} frames in {:.2f} s ({:.1f} frames/s after the first, {}x{}, {}); last "
                      "frame {} draw calls, "
                      "{} triangles, {} meshes, {} particles, scene scale {:.2f} ({})",
                      rendered, seconds, rendered > 1 && steady > 0 ? (rendered - 1) / steady : 0.0,
                      window->drawableWidth(), window->drawableHeight(), window->videoDriver(),
                      drawn.drawCalls, drawn.triangles, drawn.meshesDrawn, drawn.particles, drawn.scale,
                      engine::RenderScale::setting().Text());
    engine::Log::Info("last frame's triangles by layer: {}; {} blob shadows{}", TrianglesByLayer(drawn),
                      drawn.shadows, drawn.held ? "; the scene held still" : "");

    engine::Engine::SendApplicationQuit();
    engine::Engine::Reset();
    engine::AudioSystem::Shutdown();
    engine::Window::Destroy();
    if (capturing && !screenshotWritten) {
        engine::Log::Error("screenshot {} was not written", options.screenshot);
        return 1;
    }
    return 0;
}

} // namespace floatfall
