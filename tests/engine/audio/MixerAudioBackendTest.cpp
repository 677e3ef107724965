/*
 * Runs the SDL_mixer backend through starting, pausing, stopping and replacing voices. The fixture
 * creates it on a driver that needs no hardware, and Voice fills in the description each Start
 * call takes. Effects may sound side by side, while streamed music has a single place that a new
 * stream takes over. The later tests cover a device that cannot be opened and the release of
 * converted clips that no voice uses.
 */
#include "engine/audio/MixerAudioBackend.h"
#include "tests/engine/audio/TestClips.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>

using namespace engine;
using audiotest::ToneClip;

namespace {

/// The SDL_mixer backend on SDL's "dummy" driver: the real mixing code, no sound device. Clips are
/// long, so nothing ends on its own while a test runs.
class MixerAudioBackendTest : public testsupport::EngineTest {
protected:
    // The driver is chosen through the environment, which SDL reads when audio is initialised, so
    // the variable has to be set before the backend is created.
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string problem;
        backend = CreateMixerAudioBackend(&problem);
        ASSERT_TRUE(backend) << problem;
    }
    // Undoes SetUp in reverse. The environment belongs to the whole process, so a variable left
    // set would reach the tests that run afterwards.
    void TearDown() override {
        backend.reset();
        ::unsetenv("SDL_AUDIODRIVER");
        EngineTest::TearDown();
    }
    std::unique_ptr<AudioBackend> backend;
};

VoiceDesc Voice(AudioClipPtr clip, float gain = 1.f, bool loop = false, bool stream = false) {
    VoiceDesc desc;
    desc.clip = std::move(clip);
    desc.gain = gain;
    desc.loop = loop;
    desc.stream = stream;
    return desc;
}

} // namespace

TEST_F(MixerAudioBackendTest, EffectsPlayOnChannelsUntilStopped) {
    const AudioClipPtr clip = ToneClip("sounds/long", 60.f);
    const VoiceId first = backend->Start(Voice(clip, 0.5f));
    // The same clip twice must give two separate voices, so that stopping the first leaves this
    // one playing.
    const VoiceId second = backend->Start(Voice(clip, 1.f, true));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend->IsPlaying(first));
    backend->SetPaused(first, true);
    EXPECT_TRUE(backend->IsPlaying(first)) << "a paused voice still plays";
    backend->Stop(first);
    backend->Update(0.f);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    backend->StopAll();
    EXPECT_FALSE(backend->IsPlaying(second));
}

TEST_F(MixerAudioBackendTest, MusicStreamsOneClipAtATime) {
    const VoiceId tune = backend->Start(Voice(ToneClip("sounds/tune", 60.f), 1.f, true, true));
    ASSERT_NE(tune, 0u);
    EXPECT_TRUE(backend->IsPlaying(tune));
    backend->SetGain(tune, 0.f);
    EXPECT_TRUE(backend->IsPlaying(tune)) << "silenced, not stopped";

    // Two channels where the tune had one. Starting it must end the tune, whose id then names
    // nothing that plays.
    const VoiceId other = backend->Start(Voice(ToneClip("sounds/other", 60.f, 2), 1.f, false, true));
    ASSERT_NE(other, 0u);
    EXPECT_FALSE(backend->IsPlaying(tune));
    EXPECT_TRUE(backend->IsPlaying(other));
    backend->Stop(other);
    EXPECT_FALSE(backend->IsPlaying(other));
}

TEST_F(MixerAudioBackendTest, NothingToPlayStartsNothing) {
    EXPECT_EQ(backend->Start(VoiceDesc{}), 0u);
    // A clip object without samples is refused just like a missing clip; 0 is the id that stands
    // for no voice.
    EXPECT_EQ(backend->Start(Voice(AudioClip::Create("empty", {}, 1, 22050))), 0u);
    EXPECT_FALSE(backend->IsPlaying(0));
}

// Has no backend member, because its test has to choose the driver before creating one.
class MixerAudioFallbackTest : public testsupport::EngineTest {};

TEST_F(MixerAudioFallbackTest, NoUsableDeviceFallsBackToTheDummyDriver) {
    // A driver that does not exist fails like a machine without a sound card, but touches no device.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string problem;
    std::unique_ptr<AudioBackend> backend = CreateMixerAudioBackend(&problem);
    ::unsetenv("SDL_AUDIODRIVER");
    // The variable is removed before this point, since a failing ASSERT leaves the test at once
    // and would skip any cleanup below it.
    ASSERT_TRUE(backend) << problem;
    EXPECT_EQ(log.Count("No sound device", spdlog::level::warn), 1);
    EXPECT_TRUE(log.Contains("on the \"dummy\" audio driver"));
    const VoiceId voice = backend->Start(Voice(ToneClip("sounds/long", 60.f)));
    EXPECT_TRUE(backend->IsPlaying(voice));
}

TEST_F(MixerAudioBackendTest, CopiesOfIdleClipsGoWhilePlayingAndPausedOnesStay) {
    // Each of these clips' device copies is far over the idle budget on its own.
    const AudioClipPtr looping = ToneClip("sounds/loop", 60.f);
    const AudioClipPtr paused = ToneClip("sounds/paused", 60.f);
    const AudioClipPtr once = ToneClip("sounds/once", 60.f);
    const VoiceId loop = backend->Start(Voice(looping, 1.f, true));
    const VoiceId held = backend->Start(Voice(paused));
    backend->SetPaused(held, true);
    const VoiceId first = backend->Start(Voice(once));
    backend->Stop(first);
    // Each round starts a new clip and stops it, leaving one more idle copy and pushing the
    // backend to free older ones. The loop and the paused voice are in use throughout. SDL_mixer
    // halts a channel when its chunk is freed, so a copy released by mistake would show as a voice
    // that no longer plays.
    for (int i = 0; i < 3; ++i) {
        const VoiceId other = backend->Start(Voice(ToneClip("sounds/other" + std::to_string(i), 60.f)));
        ASSERT_NE(other, 0u);
        backend->Stop(other);
    }
    EXPECT_TRUE(backend->IsPlaying(loop));
    EXPECT_TRUE(backend->IsPlaying(held));
    backend->SetPaused(held, false);
    EXPECT_TRUE(backend->IsPlaying(held));
    // The clip was stopped before the three rounds, so its copy was idle. Starting it again must
    // work whether or not that copy is still there.
    const VoiceId again = backend->Start(Voice(once));
    ASSERT_NE(again, 0u) << "a clip whose copy went is copied again";
    EXPECT_TRUE(backend->IsPlaying(again));
}
