#include "engine/sdk/SdkFrame.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/OutsideTape.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/sdk/StartupServices.h"
#include "engine/sdk/UrlOpener.h"

namespace engine::sdk {
namespace {

class BeginSystem final : public EngineSystem {
public:
    void BeginFrame() override {
        OutsideTape::PostFrameEvents();
        SdkWorker::Advance(Time::unscaledTimeAsDouble());
        const auto shown = AdMediation::Shown();
        OutsideTape::NoteShown(shown);
        if (!shown) return;
        // A full-screen advertisement covers the game: the pointer is its own this frame.
        const AdOverlayLayout layout =
            AdOverlayLayout::For(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                                 BannerPosition::BottomCenter);
        bool close = false;
        for (const Touch& touch : Input::touches())
            close = close || (touch.phase == TouchPhase::Began && layout.HitsClose(touch.position));
        Input::ConsumeFrame();
        if (close) AdMediation::CloseShown();
    }
    void OnReset() override {
        OutsideTape::Stop();
        AdMediation::Reset();
        // The worker's last job may have handed actions over after the engine emptied the queue;
        // they point at the state the reset has just dropped.
        MainThreadDispatcher::Clear();
        AnalyticsService::Reset();
        EngineAnalytics::Reset();
        SocialNetwork::Reset();
        InstallAttribution::Reset();
        UrlOpener::Reset();
        Reachability::SetOverride(std::nullopt);
    }
};

// Music and effects hold still while a full-screen advertisement plays its own sound over the game.
class AudioPauseSystem final : public EngineSystem {
public:
    void BeginFrame() override { AudioSystem::SetPaused(AdMediation::Shown().has_value()); }
};

class DrawSystem final : public EngineSystem {
public:
    void Render() override {
        if (Application::isHeadless() || !ImGuiLayer::frameOpen()) return;
        const auto ad = AdMediation::Shown();
        const auto banner = AdMediation::ShownBannerStrip();
        if (ad || banner) DrawAdOverlay(ad, banner);
    }
};

BeginSystem beginSystem;
AudioPauseSystem audioPauseSystem;
DrawSystem drawSystem;

} // namespace

void SdkFrame::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddSystem(&beginSystem, BeginOrder);
    // After the SDK clock has moved, so an advertisement that has just ended releases the sound.
    Engine::AddSystem(&audioPauseSystem, BeginOrder + 1);
    Engine::AddSystem(&drawSystem, DrawOrder);
}

} // namespace engine::sdk
