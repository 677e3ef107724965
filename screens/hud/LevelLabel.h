#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

/// Shows the level being played, "LEVEL 7", set when the match scene starts (before the match
/// moves the stored counter on). Content: {"$type": "LevelLabel", "label": {"ref": ..., "component":
/// "Text"}, "format": "LEVEL {0}"}.
class LevelLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    /// "{0}" stands for the level number.
    std::string format = "LEVEL {0}";

    void Start() override;
};

} // namespace floatfall
