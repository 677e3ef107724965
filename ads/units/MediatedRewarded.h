#pragma once

#include "ads/units/MediatedAd.h"

namespace floatfall {

/// The rewarded-video unit: its success action runs exactly when the SDK reports the reward, its
/// failure action only when a later load fails; closing the video early runs neither.
class MediatedRewarded final : public MediatedAd {
public:
    explicit MediatedRewarded(std::string adUnitId)
        : MediatedAd(adUnitId, Type::Rewarded), adUnitId(std::move(adUnitId)) {}
    ~MediatedRewarded() override { StopListening(); }

    void Initialize() override;
    void Destroy() override {}
    /// The SDK's is-ready test.
    bool IsLoaded() override;

protected:
    void OnRequest() override;
    void OnShow() override;

private:
    const std::string adUnitId;
};

} // namespace floatfall
