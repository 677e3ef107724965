/*
 * Plugs the effects switch into the base toggle; the state stays in SoundController and no copy is
 * kept here.
 */
#include "framework/widgets/MusicButton.h"

#include "framework/sound/SoundController.h"

#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(MusicButton, "MusicButton") {
    type.Base<Toggle>();
}

bool MusicButton::IsOn() const {
    return SoundController::SfxEnable();
}

void MusicButton::SetIsOn(bool on) {
    SoundController::SetSfxEnable(on);
}

} // namespace tarvix::common
