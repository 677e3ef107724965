#include "ads/units/MediatedRewarded.h"

namespace floatfall {

using engine::sdk::AdMediation;

void MediatedRewarded::Initialize() {
    auto& events = AdMediation::Rewarded();
    events.loaded.Add([this](const std::string& id) { OnLoadedEvent(id); });
    events.loadFailed.Add([this](const std::string& id, int code) { OnFailedEvent(id, code); });
    events.displayFailed.Add([this](const std::string& id, int code) { OnFailedToDisplayEvent(id, code); });
    events.displayed.Add([this](const std::string& id) { OnDisplayedEvent(id); });
    events.clicked.Add([this](const std::string& id) { OnClickedEvent(id); });
    events.hidden.Add([this](const std::string& id) { OnDismissedEvent(id); });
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
