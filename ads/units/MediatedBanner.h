#pragma once

#include "ads/units/MediatedAd.h"

namespace floatfall {

/// The banner at the bottom centre of the screen, on an opaque black background. It counts as
/// loaded at all times, so a show always reaches the SDK. Reports its loads with placement "ingame".
class MediatedBanner final : public MediatedAd {
public:
    explicit MediatedBanner(std::string adUnitId)
        : MediatedAd(adUnitId, Type::Banner), adUnitId(std::move(adUnitId)) {}
    ~MediatedBanner() override { StopListening(); }

    void Initialize() override;
    void Destroy() override;
    bool IsLoaded() override { return true; }

protected:
    void OnRequest() override;
    void OnShow() override;
    void OnLoadedEvent(const std::string& id) override;
    void OnFailedEvent(const std::string& id, int errorCode) override;

private:
    const std::string adUnitId;
};

} // namespace floatfall
