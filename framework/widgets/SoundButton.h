#pragma once

#include "framework/widgets/Toggle.h"

namespace tarvix::common {

/// The settings toggle bound to the music switch (SoundController::SoundEnable, "soundmode").
class SoundButton : public Toggle {
public:
    bool IsOn() const override;
    void SetIsOn(bool on) override;
};

} // namespace tarvix::common
