/*
 * Supplies the identifiers that Media gives to the ad units and the SDK. AdsResource::Instance
 * loads and caches the root asset, whose iDResource leads to the identifier asset; the Mediated
 * getters there pick a value by platform at each call. Both types are registered with reflection
 * so that their fields can be read from content.
 */
#include "ads/units/IDResource.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace floatfall {

// The quoted names are the keys used in content, so renaming one leaves existing assets without a
// value for that field.
ENGINE_REGISTER_TYPE(IDResource, "IDResource") {
    type.Base<engine::DataAsset>()
        .Field("MediationSdkKey", &IDResource::MediationSdkKey)
        .Field("MediatedBannerAndroidAdUnitId", &IDResource::MediatedBannerAndroidAdUnitId)
        .Field("MediatedInterstitialAndroidAdUnitId", &IDResource::MediatedInterstitialAndroidAdUnitId)
        .Field("MediatedRewardedAndroidAdUnitId", &IDResource::MediatedRewardedAndroidAdUnitId)
        .Field("MediatedBannerIOSAdUnitId", &IDResource::MediatedBannerIOSAdUnitId)
        .Field("MediatedInterstitialIOSAdUnitId", &IDResource::MediatedInterstitialIOSAdUnitId)
        .Field("MediatedRewardedIOSAdUnitId", &IDResource::MediatedRewardedIOSAdUnitId)
        .Field("AndroidAppId", &IDResource::AndroidAppId)
        .Field("BannerAndroidAdUnitId", &IDResource::BannerAndroidAdUnitId)
        .Field("InterstitialAndroidAdUnitId", &IDResource::InterstitialAndroidAdUnitId)
        .Field("RewardedAndroidAdUnitId", &IDResource::RewardedAndroidAdUnitId)
        .Field("NativeAndroidAdUnitId", &IDResource::NativeAndroidAdUnitId)
        .Field("IOSAppId", &IDResource::IOSAppId)
        .Field("BannerIOSAdUnitId", &IDResource::BannerIOSAdUnitId)
        .Field("InterstitialIOSAdUnitId", &IDResource::InterstitialIOSAdUnitId)
        .Field("RewardedIOSAdUnitId", &IDResource::RewardedIOSAdUnitId)
        .Field("NativeIOSAdUnitId", &IDResource::NativeIOSAdUnitId);
}

ENGINE_REGISTER_TYPE(AdsResource, "AdsResource") {
    type.Base<engine::DataAsset>().Field("iDResource", &AdsResource::iDResource);
}

namespace {
// Any platform other than iPhone counts as Android here, including desktop, so a desktop run gets
// the Android mediated identifiers.
bool OnIPhone() {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}
} // namespace

// Returns a reference into this asset, not a copy, so it is valid only as long as the asset lives.
const std::string& IDResource::MediatedBannerAdUnitId() const {
    return OnIPhone() ? MediatedBannerIOSAdUnitId : MediatedBannerAndroidAdUnitId;
}
const std::string& IDResource::MediatedInterstitialAdUnitId() const {
    return OnIPhone() ? MediatedInterstitialIOSAdUnitId : MediatedInterstitialAndroidAdUnitId;
}
const std::string& IDResource::MediatedRewardedAdUnitId() const {
    return OnIPhone() ? MediatedRewardedIOSAdUnitId : MediatedRewardedAndroidAdUnitId;
}

AdsResource* AdsResource::Instance() {
    if (!instance) {
        // A failed load leaves instance null, so the next call tries again and logs the error
        // again. After a success, later calls skip the load.
        instance = engine::Resources::Load<AdsResource>(ResourcePath);
        if (!instance) engine::Log::Error("AdsResource: no asset at \"{}\"", ResourcePath);
    }
    return instance.get();
}

} // namespace floatfall
