#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// While its object is shown, the name tags over the characters keep out of its rectangle instead
/// of being drawn hidden under it (the waiting-room text over the far side of the arena).
/// Content: {"$type": "LabelKeepOut"} beside a RectTransform.
class LabelKeepOut : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace floatfall
