/*
 * Switches two blades on or off once at start by the current level: blade3 is active from level 10
 * and blade4 from level 20.
 */
#include "match/presentation/Location.h"

#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(Location, "Location") {
    type.Field("blade3", &Location::blade3).Field("blade4", &Location::blade4);
}

void Location::Start() {
    const int level = tarvix::common::Settings::CurrentLevel();
    if (engine::GameObject* blade = blade3.get()) blade->SetActive(level > 9);
    if (engine::GameObject* blade = blade4.get()) blade->SetActive(level >= 20);
}

} // namespace floatfall
