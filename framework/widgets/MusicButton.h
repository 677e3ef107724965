#pragma once

#include "framework/widgets/Toggle.h"

namespace tarvix::common {

/// The settings toggle bound to the effects switch (SoundController::SfxEnable, "sfxmode"),
/// whatever its name suggests.
class MusicButton : public Toggle {
public:
    bool IsOn() const override;
    void SetIsOn(bool on) override;
};

} // namespace tarvix::common
