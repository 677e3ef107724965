#include "ads/units/MediatedInterstitial.h"

#include "ads/analytics/AdAnalytics.h"

namespace floatfall {

using engine::sdk::AdMediation;

void MediatedInterstitial::Initialize() {
    auto& events = AdMediation::Interstitial();
    events.loaded.Add([this](const std::string& id) { OnLoadedEvent(id); });
    events.loadFailed.Add([this](const std::string& id, int code) { OnFailedEvent(id, code); });
    events.displayFailed.Add([this](const std::string& id, int code) { OnFailedToDisplayEvent(id, code); });
    events.hidden.Add([this](const std::string& id) { OnDismissedEvent(id); });
    events.displayed.Add([this](const std::string& id) { OnDisplayedEvent(id); });
    Request();
}

bool MediatedInterstitial::IsLoaded() {
    return AdMediation::IsInterstitialReady(adUnitId);
}

void MediatedInterstitial::OnRequest() {
    AdMediation::LoadInterstitial(adUnitId);
}

void MediatedInterstitial::OnShow() {
    AdMediation::ShowInterstitial(adUnitId);
}

void MediatedInterstitial::OnDisplayedEvent(const std::string&) {
    ir::LogAdEvent("video_ads_watch", TypeName(type), "ingame", "watched");
}

} // namespace floatfall
