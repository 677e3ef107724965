#include "engine/content/ContentCheck.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/ui/Sprite.h"

namespace floatfall {

namespace {

// What Floatfall cannot start without, and the files it reads besides the resources.
[[maybe_unused]] const bool required =
    engine::AddContentRule(engine::RequireResources({"GameResource", "SoundManager", "DailyRewards"}));

[[maybe_unused]] const bool physics =
    engine::AddContentRule(engine::CheckFileWith([](const std::string& dir) {
        std::vector<std::string> problems;
        engine::PhysicsSettings::Load(dir + "/settings/Physics.json", &problems);
        return problems;
    }));

[[maybe_unused]] const bool sprites = engine::AddContentRule(
    engine::CheckFileWith([](const std::string& dir) { return engine::Sprite::CheckManifest(dir); }));

} // namespace

} // namespace floatfall
