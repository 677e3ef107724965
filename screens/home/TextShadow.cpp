/*
 * Copies the source label's text into the Text on its own object, found once in Awake, and writes
 * only when the two differ.
 */
#include "screens/home/TextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(TextShadow, "TextShadow") {
    type.Base<engine::Behaviour>().Field("source", &TextShadow::source);
}

void TextShadow::Awake() {
    shadow_ = gameObject().GetComponent<engine::Text>();
}

void TextShadow::LateUpdate() {
    engine::Text* shadow = shadow_.get();
    const engine::Text* shown = source.get();
    if (shadow && shown && shadow->text != shown->text) shadow->text = shown->text;
}

} // namespace floatfall
