#include "screens/hud/StayBelow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace floatfall {

ENGINE_REGISTER_TYPE(StayBelow, "StayBelow") {
    type.Base<engine::Behaviour>().Field("above", &StayBelow::above).Field("gap", &StayBelow::gap);
}

void StayBelow::Awake() {
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>())
        designedPosition_ = rect->anchoredPosition;
}

void StayBelow::Update() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas || canvas->scaleFactor() <= 0.f) return;
    const float scale = canvas->scaleFactor();
    float lowered = 0.f;
    if (const engine::RectTransform* top = above.get(); top && top->gameObject().activeInHierarchy()) {
        // Screen pixels, y up: where the designed top edge is, and how low it may reach.
        const float designedTop = rect->worldRect().yMax() + lowered_ * scale;
        const float limit = top->worldRect().y - gap * scale;
        // Never back up while it is shown: its pop animation would make the rows jitter.
        lowered = std::max(lowered_, (designedTop - limit) / scale);
    }
    if (lowered == lowered_) return;
    lowered_ = lowered;
    rect->anchoredPosition = {designedPosition_.x, designedPosition_.y - lowered};
}

} // namespace floatfall
