#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"
#include "tests/support/GameProcess.h"
#include "tests/support/PrefsTest.h"

#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <string>

using floatfall::GameResource;
using floatfall::MapData;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

struct ArenaShot {
    int levelCounter; // picks the arena: ten levels per arena
    MapData::Type type;
    const char* name;
    int frames; // the waiting room is over and the hazards run, the idle player still standing
};

/// A seeded match rendered through the game binary with the offscreen driver, a few seconds in, on
/// the arena of a stored level counter.
class ArenaScreenshotTest : public testsupport::PrefsTest, public ::testing::WithParamInterface<ArenaShot> {
protected:
    Picture Render() {
        tarvix::common::Settings::SetCurrentLevel(GetParam().levelCounter);
        // A returning player who has answered the consent question: nothing covers the match.
        tarvix::common::Settings::SetGdpr(true);
        engine::Preferences::Close();
        std::string failure;
        bool noGl = false;
        Picture picture = testsupport::RenderScreenshot(
            "--match --seed 7 --frames " + std::to_string(GetParam().frames), dataDirectory(),
            GetParam().name, failure, noGl, testsupport::Display::Offscreen);
        if (noGl)
            skipped = "no OpenGL 3.3 context on this machine";
        else
            EXPECT_EQ(failure, "");
        return picture;
    }
    static Rgb Bytes(const engine::Color& c) {
        return {static_cast<int>(c.r * 255.f + 0.5f), static_cast<int>(c.g * 255.f + 0.5f),
                static_cast<int>(c.b * 255.f + 0.5f)};
    }
    std::string skipped;
};

/// A character's body: bright and saturated, unlike the water (blue) and the pale decks.
bool IsCharacter(const Rgb& c) {
    const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    const bool water = c.b >= c.r && c.b >= c.g && c.b - std::max(c.r, c.g) > 10 && c.r < 170;
    return high - low > 110 && !water;
}

TEST_P(ArenaScreenshotTest, TheArenaIsDrawnUnderItsSkyWithCharactersAroundThePlayer) {
    const MapData* map = nullptr;
    for (const auto& m : GameResource::Instance()->mapDatas)
        if (m->type == GetParam().type) map = m.get();
    ASSERT_NE(map, nullptr);
    const Picture shot = Render();
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_FALSE(shot.empty());

    // Far away the water melts into the arena's fog, which is also the sky's horizon colour.
    const Rgb fog = Bytes(map->fogColor);
    const Rgb top = shot.At(shot.width / 2, 2);
    EXPECT_NEAR(top.r, fog.r, 40) << GetParam().name;
    EXPECT_NEAR(top.g, fog.g, 40) << GetParam().name;
    EXPECT_NEAR(top.b, fog.b, 40) << GetParam().name;

    // The camera follows the player: bodies of characters fill part of the middle of the view.
    const double bodies = shot.Share(shot.width / 4, shot.height * 3 / 10, shot.width * 3 / 4,
                                     shot.height * 7 / 10, IsCharacter);
    EXPECT_GT(bodies, 0.01) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ArenaScreenshotTest,
                         // The circle's player starts on the blades' ring: its first blade comes
                         // round about three seconds after a one-second waiting room.
                         ::testing::Values(ArenaShot{0, MapData::Type::Circle, "Circle", 200},
                                           ArenaShot{10, MapData::Type::Train, "Train", 360},
                                           ArenaShot{20, MapData::Type::Square, "Square", 360}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
