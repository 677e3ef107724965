/*
 * Registers the override fields for reflection by name, with no base type declared; the sizes and
 * priority listed here are what the getters in the header hand to LayoutUtility unchanged.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_TYPE(LayoutElement, "LayoutElement") {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

} // namespace engine
