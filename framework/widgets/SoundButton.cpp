/*
 * Supplies the base toggle with the music switch held by SoundController, so painting and clicking
 * need no code here.
 */
#include "framework/widgets/SoundButton.h"

#include "framework/sound/SoundController.h"

#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(SoundButton, "SoundButton") {
    type.Base<Toggle>();
}

bool SoundButton::IsOn() const {
    return SoundController::SoundEnable();
}

void SoundButton::SetIsOn(bool on) {
    SoundController::SetSoundEnable(on);
}

} // namespace tarvix::common
