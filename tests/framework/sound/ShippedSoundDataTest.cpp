/*
 * Checks the sound data that ships with the game rather than test clips: each field has to name a
 * clip that loads, has a length and is loud enough to hear. The single clips and the two lists are
 * gathered into one table with their field names, so a failure says which entry is at fault.
 */
#include "framework/sound/SoundManager.h"

#include "tests/support/EngineTest.h"

#include <string>
#include <utility>
#include <vector>

using namespace tarvix::common;
using namespace engine;

namespace {

class ShippedSoundDataTest : public testsupport::EngineTest {};

} // namespace

TEST_F(ShippedSoundDataTest, NamesARealClipForEveryField) {
    SoundManager& shipped = SoundManager::Instance();
    // Stops here if the data did not load; otherwise each field below would fail for the same
    // single cause.
    ASSERT_EQ(log.Count("no sound data"), 0) << "content/resources/SoundManager.json is missing or broken";
    const std::pair<const char*, const AudioClipPtr*> single[] = {
        {"buttonClick", &shipped.buttonClick},
        {"die", &shipped.die},
        {"win", &shipped.win},
        {"login", &shipped.login},
        {"water", &shipped.water},
        {"ground", &shipped.ground},
        {"collision", &shipped.collision},
        {"tick", &shipped.tick},
        {"start", &shipped.start},
        {"backgroundMusic", &shipped.backgroundMusic},
    };
    std::vector<std::pair<std::string, AudioClipPtr>> clips;
    for (const auto& [field, clip] : single)
        clips.emplace_back(field, *clip);
    for (std::size_t i = 0; i < shipped.jumps.size(); ++i)
        clips.emplace_back("jumps[" + std::to_string(i) + "]", shipped.jumps[i]);
    for (std::size_t i = 0; i < shipped.slices.size(); ++i)
        clips.emplace_back("slices[" + std::to_string(i) + "]", shipped.slices[i]);
    EXPECT_FALSE(shipped.jumps.empty());
    EXPECT_FALSE(shipped.slices.empty());
    for (const auto& [field, clip] : clips) {
        // A missing clip ends the test, because the next lines dereference it. The background
        // music check after the loop relies on this too.
        ASSERT_TRUE(clip) << field << " has no clip";
        EXPECT_GT(clip->length(), 0.f) << field;
        EXPECT_GT(clip->peak(), 0.25f) << field << " is (nearly) silent";
    }
    EXPECT_GE(shipped.backgroundMusic->length(), 20.f);
}
