/*
 * Checks how the level label fills its format string, and that a format it cannot use falls back
 * to "LEVEL" and the number with one logged error.
 */
#include "screens/hud/LevelLabel.h"

#include "framework/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace floatfall;

namespace {

using LevelLabels = testsupport::EngineTest;

TEST_F(LevelLabels, ShowTheLevelAndSurviveAFormatTheyCannotUse) {
    struct Case {
        const char* format;
        const char* shown;
        bool error;
    };
    const Case cases[] = {
        {"LEVEL {0}", "LEVEL 7", false},
        {"Round {}!", "Round 7!", false},
        {"LEVEL {1}", "LEVEL 7", true}, // names an argument that is not there
        {"LEVEL {0", "LEVEL 7", true},  // unclosed
    };
    // The label shows one more than the stored level: 6 is shown as 7.
    tarvix::common::Settings::SetCurrentLevel(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Cleared for each case, so the count below covers this label alone.
        log.Clear();
        engine::GameObject* object = engine::GameObject::Create("Level");
        auto* label = object->AddComponent<LevelLabel>();
        label->label = object->AddComponent<engine::Text>();
        label->format = c.format;
        Frames(1);
        EXPECT_EQ(label->label->text, c.shown);
        EXPECT_EQ(log.Count("is not usable", spdlog::level::err), c.error ? 1 : 0);
    }
}

} // namespace
