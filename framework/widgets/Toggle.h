#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvix::common {

/// An on/off switch that tints its image and label and reads "ON" or "OFF". Subclasses say what
/// the switch is. Its button calls "OnClick".
class Toggle : public engine::Behaviour {
public:
    /// Tinted `imageOn` or `imageOff`.
    engine::Ref<engine::Image> image;
    /// Shows "ON" or "OFF" in `textOn` or `textOff`.
    engine::Ref<engine::Text> text;
    engine::Color imageOn{1.f, 1.f, 1.f, 1.f};
    engine::Color imageOff{1.f, 1.f, 1.f, 1.f};
    engine::Color textOn{1.f, 1.f, 1.f, 1.f};
    engine::Color textOff{1.f, 1.f, 1.f, 1.f};

    virtual bool IsOn() const = 0;
    virtual void SetIsOn(bool on) = 0;

    void OnEnable() override;
    /// Paints the image and the label for the current state.
    void Show();
    /// Flips the switch, then Show.
    void OnClick();
};

} // namespace tarvix::common
