#include "screens/hud/LevelLabel.h"

#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"

#include <spdlog/fmt/fmt.h>

namespace floatfall {

ENGINE_REGISTER_TYPE(LevelLabel, "LevelLabel") {
    type.Field("label", &LevelLabel::label).Field("format", &LevelLabel::format);
}

void LevelLabel::Start() {
    engine::Text* shown = label.get();
    if (!shown) return;
    shown->text = fmt::format(fmt::runtime(format), tarvix::common::Settings::CurrentLevel() + 1);
}

} // namespace floatfall
