/*
 * Insets the rectangle by moving its lower and upper edges, then converts the edges back to size
 * and position. The edges are stored on the first enable that passes the device check, and later
 * enables start from them.
 */
#include "framework/utilities/SafeArea.h"

#include "framework/utilities/Device.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(SafeArea, "SafeArea") {
    type.Field("top", &SafeArea::top).Field("bottom", &SafeArea::bottom);
}

void SafeArea::OnEnable() {
    if (!Device::iPhoneX) return;
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Edges relative to the anchors: the lower-left and upper-right corners' offsets.
    if (!initialOffsetMin_) initialOffsetMin_ = rect->anchoredPosition - rect->sizeDelta * rect->pivot;
    if (!initialOffsetMax_)
        initialOffsetMax_ = rect->anchoredPosition + rect->sizeDelta * (engine::Vector2(1.f) - rect->pivot);
    const engine::Vector2 offsetMin = *initialOffsetMin_ + engine::Vector2(0.f, bottom);
    const engine::Vector2 offsetMax = *initialOffsetMax_ - engine::Vector2(0.f, top);
    rect->sizeDelta = offsetMax - offsetMin;
    // Needs the new sizeDelta. With edges at 0, pivot 0.5, bottom 30 and top 50, the size becomes
    // −80 and the position 30 − 40 = −10.
    rect->anchoredPosition = offsetMin + rect->sizeDelta * rect->pivot;
    rect->SyncTransform();
}

} // namespace tarvix::common
