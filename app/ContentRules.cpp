#include "app/ContentRules.h"

#include "engine/physics/PhysicsSettings.h"
#include "engine/ui/Sprite.h"

namespace floatfall {

engine::ContentRules GameContentRules() {
    engine::ContentRules rules;
    rules.requiredResources = {"GameResource", "SoundManager", "DailyRewards"};
    rules.files = {
        {"settings/Physics.json",
         [](const std::string& dir) {
             std::vector<std::string> problems;
             engine::PhysicsSettings::Load(dir + "/settings/Physics.json", &problems);
             return problems;
         }},
        {"sprites/manifest.json", [](const std::string& dir) { return engine::Sprite::CheckManifest(dir); }},
    };
    return rules;
}

} // namespace floatfall
