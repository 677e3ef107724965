/*
 * Switches off its own game object on enable unless Device::iPhoneX is set; neither bar reference
 * is touched here.
 */
#include "framework/utilities/iPhoneX.h"

#include "framework/utilities/Device.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(iPhoneX, "iPhoneX") {
    type.Field("top", &iPhoneX::top).Field("bottom", &iPhoneX::bottom);
}

void iPhoneX::OnEnable() {
    if (!Device::iPhoneX) gameObject().SetActive(false);
}

} // namespace tarvix::common
