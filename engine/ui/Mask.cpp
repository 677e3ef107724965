/*
 * Registers both mask types for reflection; only Mask has a field to expose.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_TYPE(Mask, "Mask") {
    type.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

ENGINE_REGISTER_TYPE(RectMask2D, "RectMask2D") {}

} // namespace engine
