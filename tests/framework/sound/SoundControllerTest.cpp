/*
 * Tests the controller that owns the music and effects sources and applies the two on/off switches
 * to them. A switch is written to the preference store and then broadcast; the controller hears
 * the event, reads both switches back from the store and sets the mute flags. Most tests build a
 * controller through MakeController and watch its sources or the recorded playback. The second
 * fixture adds a content folder and two scenes to follow the music across scene loads.
 */
#include "framework/sound/SoundController.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "framework/sound/SoundManager.h"
#include "tests/framework/sound/SoundRig.h"
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Preferences.h"

#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>

using namespace tarvix::common;
using namespace engine;
using soundtest::Clip;
using soundtest::MakeController;

namespace {

class SoundControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The dispatcher is shared, so listeners left by an earlier test would otherwise hear this
        // test's events.
        EventDispatcher::ClearAll();
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(SoundControllerTest, FirstRunHasBothSwitchesOnAndBothSourcesAudible) {
    auto rig = MakeController();
    EXPECT_TRUE(SoundController::SfxEnable());
    EXPECT_TRUE(SoundController::SoundEnable());
    EXPECT_FALSE(rig.music->mute);
    EXPECT_FALSE(rig.sfx->mute);
    EXPECT_EQ(SoundController::Instance(), rig.controller.get());
}

TEST_F(SoundControllerTest, SwitchesPersistAndBroadcastOnEveryWrite) {
    struct Case {
        const std::string& key;
        EventKey event;
        void (*set)(bool);
        bool (*get)();
    };
    const Case cases[] = {
        {SoundController::SFX_KEY, EventKey::SFX_CHANGE, SoundController::SetSfxEnable,
         SoundController::SfxEnable},
        {SoundController::SOUND_KEY, EventKey::SOUND_CHANGE, SoundController::SetSoundEnable,
         SoundController::SoundEnable},
    };
    for (const Case& c : cases) {
        std::vector<bool> heard;
        // The listener writes to a vector local to this pass of the loop, so it is removed at the
        // end of the pass, before the vector goes away.
        EventDispatcher::Instance().AddListener(c.event, Listener(&heard, 1, [&heard](const EventPayload& p) {
                                                    heard.push_back(std::any_cast<bool>(p));
                                                }));

        c.set(false);
        EXPECT_FALSE(c.get()) << c.key;
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 0) << "a switch is stored as the integer 0 or 1";
        c.set(false); // unchanged, and still broadcast
        c.set(true);
        EXPECT_TRUE(c.get());
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 1);
        EXPECT_EQ(heard, (std::vector<bool>{false, false, true})) << c.key;
        EventDispatcher::Instance().RemoveListener(c.event);
    }
}

TEST_F(SoundControllerTest, TurningEffectsOffMutesThemAtOnceAndLeavesTheMusic) {
    auto rig = MakeController();
    rig.controller->PlayMusicClip(Clip("sounds/backgroundMusic", 30.f), 1.f);
    rig.controller->PlaySFXClip(Clip("sounds/win", 3.f), 1.f);

    SoundController::SetSfxEnable(false);
    EXPECT_TRUE(rig.sfx->mute);
    EXPECT_FALSE(rig.music->mute);
    // Muting is not stopping: the jingle goes on, silently.
    EXPECT_TRUE(rig.sfx->isPlaying());

    SoundController::SetSoundEnable(false);
    EXPECT_TRUE(rig.music->mute);
    EXPECT_TRUE(rig.music->isPlaying());

    SoundController::SetSfxEnable(true);
    EXPECT_FALSE(rig.sfx->mute);
    EXPECT_TRUE(rig.music->mute);
}

TEST_F(SoundControllerTest, AfterARestartTheStoredSwitchesApplyFromTheStart) {
    // The returned rig is dropped, but the object lives on: the Refs only watch it and the engine
    // owns it.
    MakeController();
    SoundController::SetSfxEnable(false);

    // A new run of the game: everything is torn down, the preference store stays.
    Engine::Reset();
    EXPECT_EQ(SoundController::Instance(), nullptr);
    auto rig = MakeController();
    EXPECT_TRUE(rig.sfx->mute);
    EXPECT_FALSE(rig.music->mute);
}

// The store is changed directly, which sends no event, and the event then carries the opposite
// value. A controller that trusted the payload would leave the effects audible, so the mute shows
// that the store was read.
TEST_F(SoundControllerTest, TheSwitchesAreReadFromTheStoreNotFromTheEvent) {
    auto rig = MakeController();
    PrefStore::SetBool(SoundController::SFX_KEY, false);
    EventDispatcher::Instance().Dispatch(EventKey::SFX_CHANGE, true);
    EXPECT_TRUE(rig.sfx->mute);
    // Either event re-applies both switches.
    PrefStore::SetBool(SoundController::SOUND_KEY, false);
    // This is the effects event, yet the music must go silent: handling one event applies both
    // stored switches.
    EventDispatcher::Instance().Dispatch(EventKey::SFX_CHANGE, true);
    EXPECT_TRUE(rig.music->mute);
}

TEST_F(SoundControllerTest, ADisabledControllerStopsListening) {
    auto rig = MakeController();
    rig.controller->SetEnabled(false);
    SoundController::SetSfxEnable(false);
    // The store now says off, but the disabled controller did not hear the broadcast, so the
    // source keeps its old state.
    EXPECT_FALSE(rig.sfx->mute);
    rig.controller->SetEnabled(true);
    // Writes the same value again. An unchanged write is still broadcast, and that is what reaches
    // the controller now that it listens again.
    SoundController::SetSfxEnable(false);
    EXPECT_TRUE(rig.sfx->mute);
}

TEST_F(SoundControllerTest, TheFirstControllerSurvivesAndALaterOneDestroysItsOwnObject) {
    auto first = MakeController("first");
    // The first controller's object is moved to the persistent scene, which is why a scene load
    // does not destroy it.
    EXPECT_EQ(first.object->scene(), &SceneManager::persistentScene());

    // MakeController activates the object as its last step, and the duplicate is destroyed during
    // that call. The rig comes back with empty Refs, so its members must not be dereferenced.
    auto second = MakeController("second");
    EXPECT_FALSE(second.object) << "destroyed as it was created";
    EXPECT_FALSE(second.music);
    EXPECT_EQ(SoundController::Instance(), first.controller.get());

    // The survivor still works.
    SoundController::SetSfxEnable(false);
    EXPECT_TRUE(first.sfx->mute);
}

TEST_F(SoundControllerTest, EffectsOverlapAndMusicRestartsFromTheBeginning) {
    auto rig = MakeController();
    rig.sfx->SetVolume(0.5f);
    const auto jump = Clip("sounds/jump1");
    rig.controller->PlaySFXClip(jump, 1.f);
    rig.controller->PlaySFXClip(jump, 0.7f);
    const auto& played = AudioSystem::Recorded();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[1].volumeScale, 0.7f);
    // Source volume times clip scale: 0.5 * 0.7 = 0.35.
    EXPECT_FLOAT_EQ(played[1].volume, 0.35f);
    // No frame runs between the two calls, so both half-second clips are still sounding: the
    // second effect does not cut off the first.
    EXPECT_EQ(AudioSystem::Silent()->ActiveVoices().size(), 2u);

    const auto tune = Clip("sounds/backgroundMusic", 30.f);
    rig.controller->PlayMusicClip(tune, 0.1f);
    Frames(60);
    // Plays the same tune again after 60 frames, so the last recorded entry must be the music once
    // more and not an effect.
    rig.controller->PlayMusicClip(tune, 0.1f);
    EXPECT_EQ(rig.music->clip, tune);
    EXPECT_FLOAT_EQ(rig.music->volume, 1.f) << "the volume argument is not used";
    EXPECT_EQ(AudioSystem::Recorded().back().clip, "sounds/backgroundMusic");
    EXPECT_EQ(AudioSystem::Recorded().back().source, "SoundController");

    rig.controller->SetMusicVolume(0.25f);
    rig.controller->SetSfxVolume(0.75f);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.25f);
    EXPECT_FLOAT_EQ(rig.sfx->volume, 0.75f);
}

namespace {

/// A content folder of its own: the sound data names one tune, and two scenes each place a sound
/// controller, as the game's home and match scenes do.
class SoundAcrossScenesTest : public SoundControllerTest {
protected:
    void SetUp() override {
        SoundControllerTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("floatfall-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sounds");
        std::filesystem::create_directories(dir / "resources");
        // 30 * 1000 samples at 1000 per second on one channel give 30 seconds, at a steady level
        // so that the tune is not silent.
        std::vector<std::int16_t> tune(30 * 1000, 9000);
        ASSERT_TRUE(WriteWavFile((dir / "sounds/tune.wav").string(), tune, 1, 1000));
        std::ofstream(dir / "resources/SoundManager.json")
            << R"({"$type": "SoundManager", "backgroundMusic": "sounds/tune"})";
        // Set before a scene is loaded, so that the sound data is looked up in this folder.
        Application::SetContentDirectory(dir.string());
        for (int index : {0, 1})
            SceneManager::RegisterScene(index, "Scene" + std::to_string(index),
                                        [](Scene&) { MakeController("SoundController"); });
    }
    void TearDown() override {
        // The engine lets go of its state before the files it was pointed at are deleted.
        SoundControllerTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Counts music starts by the stream flag. MakeController sets that flag on the music source
    // only, so effects are not counted.
    static int MusicStarts() {
        int starts = 0;
        for (const PlayedSound& p : AudioSystem::Recorded())
            starts += p.stream ? 1 : 0;
        return starts;
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(SoundAcrossScenesTest, MusicStartsOnceAndKeepsPlayingAcrossSceneLoads) {
    SceneManager::LoadSceneImmediate(0);
    // The test never asks for music itself; loading the scene and running a frame is enough for
    // the controller to start it.
    Frames(1);
    // The raw pointer stays usable through the loads below because the first controller is the one
    // that survives.
    SoundController* controller = SoundController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->music->isPlaying());
    EXPECT_EQ(controller->music->clip->name(), "sounds/tune");
    EXPECT_EQ(MusicStarts(), 1);

    // Home → match → home: each scene brings its own controller, which removes itself.
    for (int index : {1, 0}) {
        SceneManager::LoadScene(index);
        // Long enough for the newly loaded scene's controller to wake, remove itself and, if it
        // were going to, start the tune again.
        Frames(120);
        EXPECT_EQ(SoundController::Instance(), controller);
        EXPECT_TRUE(controller->music->isPlaying());
    }
    EXPECT_EQ(MusicStarts(), 1) << "a scene load does not restart the music";
}
