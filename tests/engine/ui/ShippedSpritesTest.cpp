/*
 * Checks the shipped sprites against the manifest that lists them. Each entry is loaded by its
 * path and compared with the recorded size, border and placeholder flag, then a fixed list of
 * names is looked up in the manifest.
 */
#include "engine/core/Application.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;

namespace {

class ShippedSprites : public testsupport::EngineTest {};

} // namespace

TEST_F(ShippedSprites, EveryGeneratedPictureLoadsWithItsSizeAndBorder) {
    std::ifstream in(Application::contentDirectory() + "/sprites/manifest.json");
    // Stops the test before the parser, which would throw on an unopened stream.
    ASSERT_TRUE(in) << "content/sprites/manifest.json is missing: run ./dev pictures";
    const nlohmann::json manifest = nlohmann::json::parse(in);
    for (const auto& [path, entry] : manifest.at("sprites").items()) {
        const Sprite sprite = Sprite::Load(path);
        ASSERT_TRUE(sprite) << path;
        EXPECT_EQ(sprite.width(), entry.at("width").get<int>()) << path;
        EXPECT_EQ(sprite.height(), entry.at("height").get<int>()) << path;
        const auto border = entry.at("border").get<std::vector<float>>();
        EXPECT_EQ(sprite.border(), Vector4(border[0], border[1], border[2], border[3])) << path;
        EXPECT_EQ(sprite.placeholder(), entry.at("placeholder").get<bool>()) << path;
        // Every stand-in is a portrait (rendered portraits are not stand-ins).
        if (sprite.placeholder()) {
            // Searching backwards from position 0 can only match at the very start, so a result of
            // 0 means the path has this prefix.
            EXPECT_EQ(path.rfind("sprites/portraits/", 0), 0u) << path;
        }
    }
    // The loop above only sees what the manifest lists, so a dropped entry would go unnoticed
    // without these names. Indexing the const manifest needs the "sprites" key to exist, which the
    // earlier at() call has ensured.
    for (const char* needed :
         {"sprites/panel",         "sprites/button",      "sprites/coin",     "sprites/lock",
          "sprites/star",          "sprites/shield",      "sprites/tick",     "sprites/cross",
          "sprites/arrow_left",    "sprites/arrow_right", "sprites/back",     "sprites/gear",
          "sprites/sound_on",      "sprites/sound_off",   "sprites/music_on", "sprites/music_off",
          "sprites/crown",         "sprites/gift",        "sprites/ad_badge", "sprites/progress_frame",
          "sprites/progress_fill", "sprites/circle",      "sprites/glow",     "sprites/joystick_base",
          "sprites/joystick_knob"})
        EXPECT_TRUE(manifest["sprites"].contains(needed)) << needed;
}
