/*
 * Tests the table of game sounds: which clip each operation plays, at what scale and on which
 * source. The fixture fills a manager of its own with generated clips, so no content files are
 * needed, and playback is read back from the audio system's record. Sounds go through the current
 * controller, so without one, or without a clip, nothing is played and nothing is logged. The last
 * test uses the shared instance instead, to see what happens when its data cannot be loaded.
 */
#include "framework/sound/SoundManager.h"

#include "framework/events/EventDispatcher.h"
#include "tests/framework/sound/SoundRig.h"
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"

#include <map>

using namespace tarvix::common;
using namespace engine;
using soundtest::Clip;
using soundtest::MakeController;

namespace {

class SoundManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAll();
        // Each clip is named after its field, so a mix-up shows in the recorded name. The first
        // entry spells out std::pair to fix the element type of the list; the bare braces after it
        // could not be deduced.
        for (auto [field, clip] : {std::pair{&manager.buttonClick, "buttonClick"},
                                   {&manager.die, "die"},
                                   {&manager.win, "win"},
                                   {&manager.login, "login"},
                                   {&manager.water, "water"},
                                   {&manager.ground, "ground"},
                                   {&manager.collision, "collision"},
                                   {&manager.tick, "tick"},
                                   {&manager.start, "start"},
                                   {&manager.backgroundMusic, "backgroundMusic"}})
            *field = Clip(std::string("sounds/") + clip);
        manager.jumps = {Clip("sounds/jump1"), Clip("sounds/jump2"), Clip("sounds/jump3")};
        manager.slices = {Clip("sounds/slice1"), Clip("sounds/slice2")};
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    SoundManager manager;
};

// One row per sound with a fixed clip: the member function to call and what the record must then
// show. PlayLose uses the clip of the die field, and PlayGround is the one row with a reduced
// scale.
struct Operation {
    const char* name;
    void (SoundManager::*play)() const;
    const char* clip;
    float volumeScale;
};

const Operation Operations[] = {
    {"PlaySoundButtonClick", &SoundManager::PlaySoundButtonClick, "sounds/buttonClick", 1.f},
    {"PlayGround", &SoundManager::PlayGround, "sounds/ground", 0.7f},
    {"PlayWater", &SoundManager::PlayWater, "sounds/water", 1.f},
    {"PlayCollision", &SoundManager::PlayCollision, "sounds/collision", 1.f},
    {"PlayLogin", &SoundManager::PlayLogin, "sounds/login", 1.f},
    {"PlayStart", &SoundManager::PlayStart, "sounds/start", 1.f},
    {"PlayWin", &SoundManager::PlayWin, "sounds/win", 1.f},
    {"PlayLose", &SoundManager::PlayLose, "sounds/die", 1.f},
    {"PlayTick", &SoundManager::PlayTick, "sounds/tick", 1.f},
};

} // namespace

TEST_F(SoundManagerTest, EachOperationPlaysItsClipOnceOnTheEffectsSource) {
    auto rig = MakeController();
    rig.sfx->SetVolume(0.5f);
    for (const Operation& op : Operations) {
        // Clearing before each call means that the single entry expected below belongs to this
        // operation.
        AudioSystem::ClearRecorded();
        (manager.*op.play)();
        ASSERT_EQ(AudioSystem::Recorded().size(), 1u) << op.name;
        const PlayedSound& played = AudioSystem::Recorded().front();
        EXPECT_EQ(played.clip, op.clip) << op.name;
        EXPECT_TRUE(played.oneShot) << op.name;
        EXPECT_EQ(played.sourceHandle, rig.sfx->handle()) << op.name;
        EXPECT_FLOAT_EQ(played.volumeScale, op.volumeScale) << op.name;
        // The source is at 0.5, so PlayGround is heard at 0.5 * 0.7 = 0.35 and the others at 0.5.
        EXPECT_FLOAT_EQ(played.volume, 0.5f * op.volumeScale) << op.name;
    }
}

TEST_F(SoundManagerTest, WithoutAControllerNothingPlaysAndNothingIsReported) {
    for (const Operation& op : Operations)
        (manager.*op.play)();
    manager.PlayJumpSound();
    manager.PlaySlice();
    manager.PlayBackground();
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, JumpsAndSlicesPickAnyClipOfTheirList) {
    MakeController();
    // Holds a reference to the manager's own list, so the clips compared are the ones the draw
    // chose from.
    struct Case {
        void (SoundManager::*play)() const;
        const std::vector<AudioClipPtr>& clips;
    };
    for (const Case& c : {Case{&SoundManager::PlayJumpSound, manager.jumps},
                          Case{&SoundManager::PlaySlice, manager.slices}}) {
        AudioSystem::ClearRecorded();
        for (int i = 0; i < 300; ++i) {
            (manager.*c.play)();
            Frames(1);
        }
        std::map<std::string, int> counts;
        // Frames run between the draws, so entries that are not one-shots are left out in case the
        // music source records something meanwhile.
        for (const PlayedSound& p : AudioSystem::Recorded())
            if (p.oneShot) ++counts[p.clip];
        ASSERT_EQ(counts.size(), c.clips.size()) << "every clip is drawn, and only clips of the list";
        // The bound is half of an even share: three jumps give 300 / 3 / 2 = 50 against about 100
        // expected, two slices 75 against about 150. That leaves wide room for chance but catches
        // a clip that is hardly ever drawn. Together with the size check it also rules out clips
        // from outside the list.
        for (const AudioClipPtr& clip : c.clips)
            EXPECT_GT(counts[clip->name()], 300 / static_cast<int>(c.clips.size()) / 2) << clip->name();
    }
}

TEST_F(SoundManagerTest, AnEmptyListOrAnUnsetClipPlaysNothing) {
    MakeController();
    manager.jumps.clear();
    manager.slices.clear();
    manager.water = nullptr;
    manager.PlayJumpSound();
    manager.PlaySlice();
    manager.PlayWater();
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, BackgroundMusicGoesToTheMusicSource) {
    auto rig = MakeController();
    manager.PlayBackground();
    EXPECT_EQ(rig.music->clip, manager.backgroundMusic);
    EXPECT_TRUE(rig.music->isPlaying());
    // A one-shot would overlap with itself when played again; music has to occupy its source as
    // the current clip.
    EXPECT_FALSE(AudioSystem::Recorded().front().oneShot);
}

TEST_F(SoundManagerTest, MissingSoundDataLeavesTheGameSilent) {
    // Has to come before the first Instance() call of this test, because the data is asked for
    // once and the outcome is kept.
    Application::SetContentDirectory("/nonexistent-floatfall-content");
    MakeController();
    SoundManager& silent = SoundManager::Instance();
    EXPECT_EQ(log.Count("SoundManager: no sound data at \"SoundManager\"", spdlog::level::err), 1);
    // The failed load still yields a usable object, and later calls return that same one instead
    // of trying again.
    EXPECT_EQ(&SoundManager::Instance(), &silent);
    EXPECT_EQ(log.Count("no sound data"), 1) << "asked for once, not for every sound";
    silent.PlayWater();
    silent.PlayJumpSound();
    silent.PlayBackground();
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    EXPECT_EQ(log.lines().size(), 1u) << "an unset clip plays nothing and says nothing";
}
