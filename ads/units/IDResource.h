#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"

#include <string>

namespace floatfall {

/// The ad-mediation key and unit identifiers. The mediated identifiers serve the ad units (the
/// iOS set on iPhone, the Android set everywhere else); the second set serves no unit.
/// Content: {"$type": "IDResource", "MediationSdkKey": "", "MediatedBannerAndroidAdUnitId": "", ...}.
class IDResource : public engine::DataAsset {
public:
    std::string MediationSdkKey;
    std::string MediatedBannerAndroidAdUnitId;
    std::string MediatedInterstitialAndroidAdUnitId;
    std::string MediatedRewardedAndroidAdUnitId;
    std::string MediatedBannerIOSAdUnitId;
    std::string MediatedInterstitialIOSAdUnitId;
    std::string MediatedRewardedIOSAdUnitId;

    std::string AndroidAppId;
    std::string BannerAndroidAdUnitId;
    std::string InterstitialAndroidAdUnitId;
    std::string RewardedAndroidAdUnitId;
    std::string NativeAndroidAdUnitId;
    std::string IOSAppId;
    std::string BannerIOSAdUnitId;
    std::string InterstitialIOSAdUnitId;
    std::string RewardedIOSAdUnitId;
    std::string NativeIOSAdUnitId;

    const std::string& MediatedBannerAdUnitId() const;
    const std::string& MediatedInterstitialAdUnitId() const;
    const std::string& MediatedRewardedAdUnitId() const;
};

/// Points at the identifier asset; loaded from "AdsResource" on first use.
/// Content: {"$type": "AdsResource", "iDResource": {"asset": "IDResource"}}.
class AdsResource : public engine::DataAsset {
public:
    static inline const std::string ResourcePath = "AdsResource";

    /// The asset, loaded on first use (again after an engine reset); null, with an error in the
    /// log, when there is none.
    static AdsResource* Instance();

    engine::AssetRef<IDResource> iDResource;

private:
    static inline engine::Ref<AdsResource> instance;
};

} // namespace floatfall
