/*
 * Registers its object's RectTransform with TextMesh3D as an area to avoid when enabled and
 * withdraws it when disabled; without a RectTransform both steps do nothing.
 */
#include "screens/hud/LabelKeepOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh3D.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(LabelKeepOut, "LabelKeepOut") {
    type.Base<engine::Behaviour>();
}

void LabelKeepOut::OnEnable() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) engine::TextMesh3D::KeepOutOf(*rect);
}

void LabelKeepOut::OnDisable() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        engine::TextMesh3D::StopKeepingOutOf(*rect);
}

} // namespace floatfall
