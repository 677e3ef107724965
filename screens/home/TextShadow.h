#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace floatfall {

/// The dark copy drawn under a label: shows whatever `source` shows, so a label set by code never
/// leaves its designed text behind in its shadow. Content: {"$type": "TextShadow", "source":
/// {"ref": ..., "component": "Text"}} beside the shadow's own Text.
class TextShadow : public engine::Behaviour {
public:
    engine::Ref<engine::Text> source;

    void Awake() override;
    // After every Update and routine of the frame, so a text set anywhere that frame is followed.
    void LateUpdate() override;

private:
    engine::Ref<engine::Text> shadow_;
};

} // namespace floatfall
