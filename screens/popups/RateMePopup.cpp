/*
 * Runs the rating popup from star choice to closing. A RateStar passes its value up to the popup,
 * which stores it in review and lights the stars; Rate then reports that value. The rated flag and
 * the showing count live in Settings, so they outlast the popup.
 */
#include "screens/popups/RateMePopup.h"

#include "ads/analytics/Analytics.h"

#include "framework/settings/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/sdk/UrlOpener.h"
#include "engine/ui/ActionRegistry.h"

#include <spdlog/fmt/fmt.h>

#include <string>

namespace floatfall {

using tarvix::common::Settings;

ENGINE_REGISTER_TYPE(RateMePopup, "RateMePopup") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("stars", &RateMePopup::stars)
        .Field("review", &RateMePopup::review)
        .Field("storePage", &RateMePopup::storePage);
}
ENGINE_REGISTER_ACTION(RateMePopup, Rate);
ENGINE_REGISTER_ACTION(RateMePopup, OnClose);
ENGINE_REGISTER_TYPE(RateStar, "RateStar") {
    type.Field("value", &RateStar::value);
}
ENGINE_REGISTER_ACTION(RateStar, Choose);

void RateMePopup::Start() {
    // The saturating sum keeps the count from overflowing.
    Settings::SetRateCount(Settings::SaturatedSum(Settings::RateCount(), 1));
    SetStar(-1);
}

void RateMePopup::SetStar(int value) {
    review = value;
    // A value of 2 lights positions 0, 1 and 2, and -1 lights none.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::GameObject* star = stars[i].get()) star->SetActive(static_cast<int>(i) <= value);
}

void RateMePopup::Rate() {
    Settings::SetRated(true);
    const std::string reason = fmt::format("after_{0}_level", Settings::CurrentLevel());
    ir::Analytics::LogEvent("rate_us", {{"show_reason", reason}, {"rate_result", review}});
    // The value is a position counted from 0, so exceeding 3 takes at least the fifth star.
    if (review > StorePageAbove)
        engine::sdk::UrlOpener::Open(fmt::format(fmt::runtime(storePage), engine::Application::identifier()));
    OnCloseButtonClicked();
}

void RateMePopup::OnClose() {
    // Start has already counted this showing: the first one closes with a count of 1 and leaves
    // the flag alone, the second closes with 2 and sets it.
    if (Settings::RateCount() > 1) Settings::SetRated(true);
    OnCloseButtonClicked();
}

void RateStar::Choose() {
    // Climbs from the star's own object and stops at the nearest popup; with none above it, the
    // tap does nothing.
    for (engine::Transform* t = &gameObject().transform(); t; t = t->parent())
        if (auto* popup = t->gameObject().GetComponent<RateMePopup>()) {
            popup->SetStar(value);
            return;
        }
}

} // namespace floatfall
