/*
 * Registers the settings screen, which adds nothing to the base frame.
 */
#include "screens/settings/SettingUI.h"

#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(SettingUI, "SettingUI") {
    type.Base<tarvix::common::MonoFrame>();
}

} // namespace floatfall
