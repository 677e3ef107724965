/*
 * Turns the SDK's banner callbacks into the shared ad handling of MediatedAd, then logs each
 * outcome under one event name.
 */
#include "ads/units/MediatedBanner.h"

#include "ads/analytics/AdAnalytics.h"

namespace floatfall {

using engine::sdk::AdMediation;

void MediatedBanner::Initialize() {
    Listen(AdMediation::Banner().loaded, [this](const std::string& id) { OnLoadedEvent(id); });
    Listen(AdMediation::Banner().loadFailed,
           [this](const std::string& id, int code) { OnFailedEvent(id, code); });
    // Comes after both subscriptions, so that the outcome of this first load finds its handlers.
    Request();
}

void MediatedBanner::Destroy() {
    AdMediation::HideBanner(adUnitId);
}

void MediatedBanner::OnRequest() {
    AdMediation::CreateBanner(adUnitId, engine::sdk::BannerPosition::BottomCenter);
    AdMediation::SetBannerBackgroundColor(adUnitId, engine::Color(0.f, 0.f, 0.f, 1.f));
}

void MediatedBanner::OnShow() {
    AdMediation::ShowBanner(adUnitId);
}

void MediatedBanner::OnLoadedEvent(const std::string& id) {
    // The base handler runs first; the log entry then marks the load as a success, where
    // OnFailedEvent writes not_available.
    MediatedAd::OnLoadedEvent(id);
    ir::LogAdEvent("video_ads_available", TypeName(type), "ingame", "success");
}

void MediatedBanner::OnFailedEvent(const std::string& id, int errorCode) {
    MediatedAd::OnFailedEvent(id, errorCode);
    ir::LogAdEvent("video_ads_available", TypeName(type), "ingame", "not_available");
}

} // namespace floatfall
