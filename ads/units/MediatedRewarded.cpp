#include "ads/units/MediatedRewarded.h"

namespace floatfall {

using engine::sdk::AdMediation;

void MediatedRewarded::Initialize() {
    auto& events = AdMediation::Rewarded();
    ListenTo(events);
    events.clicked.Add([this](const std::string& id) { OnClickedEvent(id); });
    events.rewardReceived.Add([this](const std::string& id, const engine::sdk::AdReward& reward) {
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
