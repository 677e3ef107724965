/*
 * Leaves loading, readiness and showing to the SDK, keyed by unit id, and logs the display.
 */
#include "ads/units/MediatedInterstitial.h"

#include "ads/analytics/AdAnalytics.h"

namespace floatfall {

using engine::sdk::AdMediation;

void MediatedInterstitial::Initialize() {
    ListenTo(AdMediation::Interstitial());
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

// Replaces the base handler without calling it; the entry is written at display, not at close.
void MediatedInterstitial::OnDisplayedEvent(const std::string&) {
    ir::LogAdEvent("video_ads_watch", TypeName(type), "ingame", "watched");
}

} // namespace floatfall
