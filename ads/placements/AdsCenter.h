#pragma once

#include "ads/units/IMedia.h"

#include "framework/countdown/TimeCountDown.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace floatfall {

/// The one place through which screens ask for advertisements: a wall-clock cooldown between
/// interstitials that survives restarts, the analytics of every request through its stages (each
/// event with "connection"), the wrapping of rewarded results, and the consent popup when the
/// mediation SDK says consent applies. One per process: the first instance survives scene loads,
/// later ones destroy their own object. Results come only through the actions, on the main thread.
/// Content: {"$type": "AdsCenter", "interTimeCount": 45}.
class AdsCenter : public engine::Behaviour {
public:
    static inline const std::string INTER_KEY = "INTER_KEY";

    /// The live instance; null before the first one is created or once it is gone.
    static AdsCenter* Instance() { return instance.get(); }

    /// Seconds of wall-clock time between two interstitials.
    int interTimeCount = 45;
    /// The interstitial cooldown; made on start.
    std::unique_ptr<tarvix::common::TimeCountDown> interTime;

    void Awake() override;
    void Start() override;

    /// An interstitial, at most once every interTimeCount seconds; a call that passes the cooldown
    /// restarts it even when nothing is loaded.
    void ShowInter(const std::string& placement, AdAction onComplete = {}, AdAction onFail = {});
    /// A rewarded video (no cooldown): `onComplete` runs once the reward is earned, `onFail` when a
    /// later load fails; with nothing loaded neither ever runs.
    void ShowReward(const std::string& placement, AdAction onComplete = {}, AdAction onFail = {});
    void ShowBanner(const std::string& placement, AdAction onComplete = {}, AdAction onFail = {});
    /// Shows nothing: there is no native unit.
    void ShowNative(const std::string& placement, AdAction onComplete = {}, AdAction onFail = {});

    /// What every rewarded-advertisement button does: with nothing loaded the "Ads not load!"
    /// notice opens; in every case ShowReward follows with `onComplete` and no failure action.
    void ShowRewardFromButton(const std::string& placement, AdAction onComplete);

private:
    /// Registers the consent popup for the SDK's start while consent has not been given.
    static void OfferConsentOnStart();

    static inline engine::Ref<AdsCenter> instance;
};

} // namespace floatfall
