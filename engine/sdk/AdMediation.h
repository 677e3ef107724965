#pragma once

#include "engine/core/Math.h"
#include "engine/sdk/AdConfig.h"
#include "engine/sdk/SdkEvent.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::sdk {

/// What the SDK tells once it has started.
struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

/// A reward of a watched rewarded video.
struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

/// Error codes carried by the failure events.
struct AdErrorCode {
    static constexpr int NoFill = 204;
    static constexpr int NotReady = -24;
    static constexpr int DisplayFailed = -23;
    static constexpr int AlreadyShowing = -25;
};

/// The events of one full-screen unit kind. Every event is raised on the SDK worker thread.
struct FullscreenAdEvents {
    SdkEvent<std::string> loaded;
    SdkEvent<std::string, int> loadFailed;
    SdkEvent<std::string, int> displayFailed;
    SdkEvent<std::string> displayed;
    SdkEvent<std::string> clicked;
    SdkEvent<std::string> hidden;
    /// Rewarded videos only: the video was watched to the end.
    SdkEvent<std::string, AdReward> rewardReceived;
};

struct BannerEvents {
    SdkEvent<std::string> loaded;
    SdkEvent<std::string, int> loadFailed;
};

/// What is on screen now: a full-screen advertisement being shown, for the engine to draw.
struct ShownAd {
    bool rewarded = false;
    std::string adUnitId;
    /// Seconds the advertisement lasts; a rewarded video pays once they have passed.
    double durationSeconds = 0.0;
    /// Seconds left until the end (0 once over).
    double remainingSeconds = 0.0;
};

struct ShownBanner {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background{0.f, 0.f, 0.f, 1.f};
};

/// The ad-mediation SDK's stand-in. Loads take time and can fail; every event is raised on the SDK
/// worker thread (SdkWorker), never on the main thread. Outcomes come from the SDK's own generator
/// (seeded by Configure), drawn when a load or show is asked for. A shown interstitial or rewarded
/// video lasts its duration: in a window the engine draws it over the game and the player closes it
/// (a rewarded video pays only once its countdown is over); headless, it ends by itself after its
/// duration as AdConfig::watch says. Operations are thread-safe.
class AdMediation {
public:
    static constexpr double InterstitialSeconds = 5.0;
    static constexpr double RewardedSeconds = 15.0;
    /// Seconds the SDK takes to start.
    static constexpr double StartSeconds = 0.1;

    /// Sets the behaviour and the generator's seed; `windowed` lets the player end the shows.
    static void Configure(const AdConfig& config, std::uint32_t seed, bool windowed);
    static AdConfig config();

    // Start
    static void SetSdkKey(const std::string& key);
    /// Starts the SDK; `Initialized` is raised once it is ready. Later calls do nothing.
    static void InitializeSdk();
    static bool isInitialized();
    static SdkEvent<SdkConfiguration>& Initialized();

    // Consent
    static void SetHasUserConsent(bool consent);
    static bool hasUserConsent();

    // Banner
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static BannerEvents& Banner();

    // Interstitial
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);
    static FullscreenAdEvents& Interstitial();

    // Rewarded
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);
    static FullscreenAdEvents& Rewarded();

    // What the engine draws
    /// The full-screen advertisement on screen, if any.
    static std::optional<ShownAd> Shown();
    /// The banner on screen (created, loaded and shown), if any.
    static std::optional<ShownBanner> ShownBannerStrip();
    /// The player closes the advertisement on screen (the window's close button).
    static void CloseShown();

    /// Loads started since the last reset, of every kind.
    static int loadCount();
    /// Back to a fresh, unstarted SDK with no listeners (engine reset).
    static void Reset();
};

} // namespace engine::sdk
