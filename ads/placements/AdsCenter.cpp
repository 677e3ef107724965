/*
 * Takes the screens' requests for advertisements to Media and logs their stages on the way. Awake
 * settles which instance survives and starts the facade; Start then makes the interstitial
 * cooldown and, while consent is not given, registers the consent popup. Interstitials and
 * rewarded videos share one path: log whether one is loaded, stop if not, log the start, show.
 * Interstitials must pass the cooldown before that path begins.
 */
#include "ads/placements/AdsCenter.h"

#include "ads/analytics/AdAnalytics.h"
#include "ads/units/Media.h"

#include "framework/frames/SharedPopups.h"
#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Reflection.h"
#include "engine/sdk/AdMediation.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(AdsCenter, "AdsCenter") {
    type.Base<engine::Behaviour>().Field("interTimeCount", &AdsCenter::interTimeCount);
}

namespace {
const char* Name(Ads::Type type) {
    return Ads::TypeName(type);
}
} // namespace

void AdsCenter::Awake() {
    gameObject().DontDestroyOnLoad();
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        // Removes the whole object, not just this component, and leaves before Media::Initialize.
        engine::Destroy(&gameObject());
        return;
    }
    Media::Initialize();
}

void AdsCenter::Start() {
    // A duplicate must not make a second cooldown under the same key. Its interTime stays null,
    // which ShowInter treats as not ready.
    if (instance.get() != this) return;
    interTime = std::make_unique<tarvix::common::TimeCountDown>(INTER_KEY, interTimeCount, true);
    // The cooldown counts as elapsed: the first interstitial of every launch is never held back.
    interTime->Clear();
    if (!tarvix::common::Settings::Gdpr()) OfferConsentOnStart();
}

void AdsCenter::OfferConsentOnStart() {
    // The listener captures nothing, so it does not depend on this component still existing when
    // the SDK reports.
    engine::sdk::AdMediation::Initialized().Add([](const engine::sdk::SdkConfiguration& configuration) {
        if (configuration.consentDialogState != engine::sdk::ConsentDialogState::Applies) return;
        // The SDK speaks on its own thread; frames open on the main thread.
        engine::MainThreadDispatcher::Enqueue([] {
            // Tested when the queued task runs, because the frame stack may have come or gone
            // since the SDK's event.
            if (!tarvix::common::StackUI::Instance()) {
                engine::Log::Warning("AdsCenter: no frame stack to open the consent popup");
                return;
            }
            tarvix::common::SharedPopups::ShowConsent();
        });
    });
}

void AdsCenter::ShowInter(const std::string& placement, AdAction onComplete, AdAction onFail) {
    // A request inside the cooldown ends here with no event and no action. With 45 seconds set, a
    // request at second 0 passes and restarts the count, so one at second 10 is dropped.
    if (!interTime || !interTime->Done()) return;
    interTime->Reset();
    const bool loaded = Media::InterstitialLoaded();
    const char* type = Name(Ads::Type::Interstitial);
    ir::LogAdEvent("video_ads_available", type, placement, loaded ? "success" : "not_available");
    if (!loaded) return;
    ir::LogAdEvent("video_ads_started", type, placement, "start");
    Media::Show(Ads::Type::Interstitial, std::move(onComplete), std::move(onFail));
}

void AdsCenter::ShowReward(const std::string& placement, AdAction onComplete, AdAction onFail) {
    const bool loaded = Media::RewardedLoaded();
    const char* type = Name(Ads::Type::Rewarded);
    ir::LogAdEvent("video_ads_available", type, placement, loaded ? "success" : "not_available");
    if (!loaded) return;
    ir::LogAdEvent("video_ads_started", type, placement, "start");
    // Both wrappers hold their own copy of placement, because they run after this call has
    // returned. The caller's action runs before the event is logged.
    Media::Show(
        Ads::Type::Rewarded,
        [placement, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            ir::LogAdEvent("video_ads_watch", Name(Ads::Type::Rewarded), placement, "Watched");
        },
        [placement, onFail = std::move(onFail)] {
            if (onFail) onFail();
            ir::LogAdEvent("video_ads_watch", Name(Ads::Type::Rewarded), placement, "Close");
        });
}

void AdsCenter::ShowBanner(const std::string& placement, AdAction onComplete, AdAction onFail) {
    Media::Show(Ads::Type::Banner, std::move(onComplete), std::move(onFail));
    if (!ir::Connection()) return;
    const char* type = Name(Ads::Type::Banner);
    ir::LogAdEvent("video_ads_started", type, placement, "start");
    ir::LogAdEvent("video_ads_watch", type, placement, "watched");
}

void AdsCenter::ShowNative(const std::string&, AdAction onComplete, AdAction onFail) {
    Media::Show(Ads::Type::Native, std::move(onComplete), std::move(onFail));
}

void AdsCenter::ShowRewardFromButton(const std::string& placement, AdAction onComplete) {
    // ShowReward still follows the notice, so the failed request is logged as "not_available".
    if (!Media::RewardedLoaded()) tarvix::common::SharedPopups::ShowNotice("Ads not load!");
    ShowReward(placement, std::move(onComplete));
}

} // namespace floatfall
