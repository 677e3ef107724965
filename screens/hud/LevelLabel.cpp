/*
 * Writes the level number into a label once, at Start, using a format string that content can
 * replace.
 */
#include "screens/hud/LevelLabel.h"

#include "framework/settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <spdlog/fmt/fmt.h>

namespace floatfall {

ENGINE_REGISTER_TYPE(LevelLabel, "LevelLabel") {
    type.Field("label", &LevelLabel::label).Field("format", &LevelLabel::format);
}

void LevelLabel::Start() {
    engine::Text* shown = label.get();
    if (!shown) return;
    // The stored counter is one behind the number shown: a stored 6 reads as level 7.
    const int level = tarvix::common::Settings::CurrentLevel() + 1;
    try {
        // The format is known only at run time, so fmt cannot check it during compilation and
        // reports a bad one by throwing.
        shown->text = fmt::format(fmt::runtime(format), level);
    } catch (const fmt::format_error& e) {
        // A designer's typo in the format must not end the match before it starts.
        engine::Log::Error("LevelLabel \"{}\": format \"{}\" is not usable ({}); showing \"LEVEL {}\"",
                           gameObject().name(), format, e.what(), level);
        shown->text = fmt::format("LEVEL {}", level);
    }
}

} // namespace floatfall
