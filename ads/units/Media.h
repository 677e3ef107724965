#pragma once

#include "ads/units/Ads.h"

#include <memory>
#include <string>
#include <vector>

namespace floatfall {

/// The static ad facade: starts the mediation SDK, owns one banner, one interstitial and one
/// rewarded unit (created once, kept for the life of the process), answers whether an
/// advertisement of a kind is loaded and shows one. Main thread, except InitAll (the SDK's thread).
class Media {
public:
    /// The units, in order banner, interstitial, rewarded once initialised.
    static const std::vector<std::unique_ptr<Ads>>& adss();
    static bool initialized();

    /// Creates the units with the platform's identifiers from AdsResource, registers InitAll for the
    /// SDK's initialised event, gives the SDK its key and starts it. Nothing after the first call.
    static void Initialize();
    static void InitAll();
    /// Nothing: the units keep themselves loaded.
    static void RequestAll() {}
    static void DestroyAll();
    static void HideAll();

    static bool BannerLoaded() { return AnyLoaded(Ads::Type::Banner); }
    static bool InterstitialLoaded() { return AnyLoaded(Ads::Type::Interstitial); }
    static bool RewardedLoaded() { return AnyLoaded(Ads::Type::Rewarded); }
    /// An interstitial or a rewarded video covers the screen right now. Any thread.
    static bool FullscreenShown();

    /// Shows the first loaded unit of `type` with both actions; nothing at all (no action ever
    /// runs) when none is loaded or for Native. Exceptions on the way are dropped.
    static void Show(Ads::Type type, AdAction onComplete, AdAction onFail);

    /// The second identifier set: the Android value on Android, the iOS value on iPhone, empty text
    /// elsewhere.
    static std::string AppId();
    static std::string BannerAdUnitId();
    static std::string InterstitialAdUnitId();
    static std::string RewardedAdUnitId();

private:
    static bool AnyLoaded(Ads::Type type);
    static Ads* FirstLoaded(Ads::Type type);
};

} // namespace floatfall
