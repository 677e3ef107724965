/*
 * Lifts the bottom edge of a rectangle above a banner at the bottom of the screen. Awake records
 * the designed position and size; each Update works out the raise needed now and, when it has
 * changed, computes the rectangle again from that recorded design, so repeated changes do not add
 * up.
 */
#include "screens/home/BannerInset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace floatfall {

ENGINE_REGISTER_TYPE(BannerInset, "BannerInset") {
    type.Base<engine::Behaviour>().Field("clearance", &BannerInset::clearance);
}

namespace {

/// The height of the bottom banner shown now, in screen pixels; 0 without one.
float BottomBannerPixels() {
    const auto banner = engine::sdk::AdMediation::ShownBannerStrip();
    // A banner at another position takes nothing from the bottom edge, so it counts as none.
    if (!banner || banner->position != engine::sdk::BannerPosition::BottomCenter) return 0.f;
    const auto layout =
        engine::sdk::AdOverlayLayout::For(static_cast<float>(engine::Screen::width()),
                                          static_cast<float>(engine::Screen::height()), banner->position);
    return layout.bannerSize.y;
}

} // namespace

void BannerInset::Awake() {
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        designedPosition_ = rect->anchoredPosition;
        designedSize_ = rect->sizeDelta;
    }
}

void BannerInset::Update() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return;
    const float scale = canvas->scaleFactor();
    // Pixels become canvas units here: 300 pixels at a scale of 2 are 150 units, and a clearance
    // of 100 leaves a raise of 50. A scale of 0 is treated as no banner instead of being divided
    // by.
    const float banner = scale > 0.f ? BottomBannerPixels() / scale : 0.f;
    const float raise = std::max(0.f, banner - clearance);
    if (raise == raised_) return;
    raised_ = raise;
    rect->sizeDelta = {designedSize_.x, designedSize_.y - raise};
    // Losing 50 units of height around a pivot at 0.5 would move both edges by 25. Moving the
    // rectangle up by 50 * 0.5 = 25 puts the top edge back and leaves the bottom one 50 higher.
    rect->anchoredPosition = {designedPosition_.x, designedPosition_.y + raise * rect->pivot.y};
}

} // namespace floatfall
