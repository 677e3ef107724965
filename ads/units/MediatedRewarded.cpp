/*
 * Connects the SDK's rewarded-video events to the MediatedAd handlers, and loads and shows the ad
 * by unit id.
 */
#include "ads/units/MediatedRewarded.h"

namespace floatfall {

using engine::sdk::AdMediation;

void MediatedRewarded::Initialize() {
    auto& events = AdMediation::Rewarded();
    ListenTo(events);
    // Clicks and rewards are subscribed separately from ListenTo, and before Request starts the
    // first load.
    Listen(events.clicked, [this](const std::string& id) { OnClickedEvent(id); });
    Listen(events.rewardReceived, [this](const std::string& id, const engine::sdk::AdReward& reward) {
        OnReceivedRewardEvent(id, reward);
    });
    Request();
}

bool MediatedRewarded::IsLoaded() {
    return AdMediation::IsRewardedAdReady(adUnitId);
}

void MediatedRewarded::OnRequest() {
    AdMediation::LoadRewardedAd(adUnitId);
}

void MediatedRewarded::OnShow() {
    AdMediation::ShowRewardedAd(adUnitId);
}

} // namespace floatfall
