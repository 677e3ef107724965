#pragma once

#include "ads/units/MediatedAd.h"

namespace floatfall {

/// The interstitial unit. It never runs a success action; its display is reported as watched with
/// placement "ingame".
class MediatedInterstitial final : public MediatedAd {
public:
    explicit MediatedInterstitial(std::string adUnitId)
        : MediatedAd(adUnitId, Type::Interstitial), adUnitId(std::move(adUnitId)) {}
    ~MediatedInterstitial() override { StopListening(); }

    void Initialize() override;
    void Destroy() override {}
    /// The SDK's is-ready test.
    bool IsLoaded() override;

protected:
    void OnRequest() override;
    void OnShow() override;
    void OnDisplayedEvent(const std::string& id) override;

private:
    const std::string adUnitId;
};

} // namespace floatfall
