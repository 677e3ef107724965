/*
 * Paints the switch from IsOn, which subclasses answer, on enable and after each click. A change
 * made elsewhere is therefore not painted until one of these happens.
 */
#include "framework/widgets/Toggle.h"

#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(Toggle, "Toggle") {
    type.Field("image", &Toggle::image)
        .Field("text", &Toggle::text)
        .Field("imageOn", &Toggle::imageOn)
        .Field("imageOff", &Toggle::imageOff)
        .Field("textOn", &Toggle::textOn)
        .Field("textOff", &Toggle::textOff);
}
ENGINE_REGISTER_ACTION(Toggle, OnClick);

void Toggle::OnEnable() {
    Show();
}

void Toggle::Show() {
    const bool on = IsOn();
    if (engine::Image* i = image.get()) i->color = on ? imageOn : imageOff;
    if (engine::Text* t = text.get()) {
        t->text = on ? "ON" : "OFF";
        t->color = on ? textOn : textOff;
    }
}

void Toggle::OnClick() {
    SetIsOn(!IsOn());
    // Show asks IsOn again, so the label reflects what the switch now reports, not what was
    // requested.
    Show();
}

} // namespace tarvix::common
