/*
 * Plays clips through audio sources on the silent backend, which makes no sound but can be asked
 * what would be heard. Two views carry the checks: Recorded() lists the sounds that were started,
 * even after they end, and ActiveVoices() lists those still sounding with their current gain. Time
 * moves only when a test runs frames, so a clip's progress is the sum of the frame lengths.
 * Durations are chosen to land clearly before or after a clip's end, not on it.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/TestClips.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using audiotest::ToneClip;

namespace {

class AudioSourceTest : public testsupport::EngineTest {
protected:
    AudioSource* MakeSource(const std::string& name, AudioClipPtr clip = nullptr) {
        GameObject* object = GameObject::Create(name);
        auto* source = object->AddComponent<AudioSource>();
        // Off, so that a source makes no sound until the test asks for one; a test of starting on
        // awake has to build its own source.
        source->playOnAwake = false;
        source->clip = std::move(clip);
        return source;
    }
    // A snapshot of the moment: call it again after each frame or change. It needs the silent
    // backend, since Silent() is dereferenced unchecked.
    static std::vector<SilentAudioBackend::ActiveVoice> Active() {
        return AudioSystem::Silent()->ActiveVoices();
    }
};

} // namespace

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentBackend) {
    EXPECT_STREQ(AudioSystem::Backend().name(), "silent");
    EXPECT_NE(AudioSystem::Silent(), nullptr);
}

TEST_F(AudioSourceTest, OneShotsAreRecordedWithTheirVolumeScale) {
    struct Case {
        float sourceVolume;
        float scale;
        float heard;
    };
    // What is heard is source volume times scale, as in 0.5 * 0.7 = 0.35. The last row shows that
    // a sound at volume 0 is still recorded.
    const Case cases[] = {{1.f, 1.f, 1.f}, {1.f, 0.7f, 0.7f}, {0.5f, 0.7f, 0.35f}, {0.f, 1.f, 0.f}};
    AudioSource* sfx = MakeSource("sfx");
    const AudioClipPtr clip = ToneClip("sounds/ground", 0.3f);
    // Moves the clock off zero, so that the frame and time checks below cannot pass on default
    // values.
    Frames(3);
    for (const Case& c : cases) {
        // The record outlives each case; without this the count would grow and front() would still
        // show the first case.
        AudioSystem::ClearRecorded();
        sfx->SetVolume(c.sourceVolume);
        sfx->PlayOneShot(clip, c.scale);
        ASSERT_EQ(AudioSystem::Recorded().size(), 1u);
        const PlayedSound& played = AudioSystem::Recorded().front();
        EXPECT_EQ(played.clip, "sounds/ground");
        EXPECT_FLOAT_EQ(played.volumeScale, c.scale);
        EXPECT_FLOAT_EQ(played.volume, c.heard)
            << "source volume " << c.sourceVolume << ", scale " << c.scale;
        EXPECT_TRUE(played.oneShot);
        EXPECT_EQ(played.source, "sfx");
        EXPECT_EQ(played.sourceHandle, sfx->handle());
        // No frame runs inside the loop, so every case plays in frame 3.
        EXPECT_EQ(played.frame, 3);
        EXPECT_DOUBLE_EQ(played.time, Time::timeAsDouble());
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource* sfx = MakeSource("sfx", ToneClip("sounds/music", 2.f));
    sfx->Play();
    sfx->PlayOneShot(ToneClip("sounds/a", 1.f));
    sfx->PlayOneShot(ToneClip("sounds/b", 1.f), 0.5f);
    const auto active = Active();
    // The one-shots neither cut off the clip nor each other, and the voices are listed in the
    // order they were started.
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0].clip, "sounds/music");
    EXPECT_EQ(active[1].clip, "sounds/a");
    EXPECT_EQ(active[2].clip, "sounds/b");
    EXPECT_FLOAT_EQ(active[2].gain, 0.5f);
}

TEST_F(AudioSourceTest, TheSameOneShotAskedForTogetherIsHeardOnce) {
    AudioSource* sfx = MakeSource("sfx");
    // The same clip asked for again within this many seconds is dropped; a different clip is not
    // affected.
    sfx->repeatWindowSeconds = 0.06f;
    const AudioClipPtr bump = ToneClip("sounds/collision", 1.f);
    const AudioClipPtr splash = ToneClip("sounds/water", 1.f);
    Frames(1);
    // Five characters bump in one frame, one falls in the water: two sounds, not six.
    for (int i = 0; i < 5; ++i)
        sfx->PlayOneShot(bump);
    sfx->PlayOneShot(splash);
    // One bump and one splash: the four further bumps fall inside the window.
    EXPECT_EQ(Active().size(), 2u);
    Frames(3); // 50 ms: still the same moment
    sfx->PlayOneShot(bump);
    EXPECT_EQ(Active().size(), 2u);
    // The fourth frame brings the time since the first bump to about 67 ms, past the 60 ms window.
    // The dropped bump at 50 ms did not start the window again, or this one would be dropped too.
    Frames(1);
    sfx->PlayOneShot(bump);
    EXPECT_EQ(Active().size(), 3u) << "a bump a moment later is a sound of its own";
}

TEST_F(AudioSourceTest, PlayingEndsWithTheClipUnlessItLoops) {
    struct Case {
        bool loop;
        int framesOfATenth;
        bool playing;
    };
    // A 0.5 s clip, in frames of 0.1 s.
    const Case cases[] = {{false, 4, true}, {false, 6, false}, {true, 6, true}, {true, 100, true}};
    for (const Case& c : cases) {
        AudioSource* source = MakeSource("source", ToneClip("sounds/half", 0.5f));
        source->loop = c.loop;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(c.framesOfATenth, 0.1f);
        EXPECT_EQ(source->isPlaying(), c.playing)
            << "loop " << c.loop << " after " << c.framesOfATenth << " frames";
        // The frame afterwards lets the destruction take effect, so no voice of this case, looping
        // ones above all, reaches the next.
        Destroy(&source->gameObject());
        Frames(1);
    }
}

TEST_F(AudioSourceTest, SoundRunsOnUnscaledTime) {
    // Sound goes on while the game is stopped (a popup sets the time scale to 0).
    AudioSource* source = MakeSource("source", ToneClip("sounds/half", 0.5f));
    Time::SetTimeScale(0.f);
    source->Play();
    // 0.6 s of real time pass while scaled time stands still, so the 0.5 s clip can end only if
    // sound follows the unscaled clock.
    Frames(6, 0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingOrRewinding) {
    AudioSource* source = MakeSource("music", ToneClip("sounds/half", 0.5f));
    source->Play();
    source->PlayOneShot(ToneClip("sounds/shot", 0.5f));
    Frames(2, 0.1f);

    // Set 0.2 s into both sounds; the gain drops at once, without a frame in between.
    source->SetMute(true);
    EXPECT_TRUE(source->isPlaying());
    for (const auto& voice : Active())
        EXPECT_FLOAT_EQ(voice.gain, 0.f) << voice.clip;

    // Muted time still counts: both sounds end on schedule, 0.5 s after they began.
    Frames(2, 0.1f);
    // At 0.4 s both sounds are still running, so unmuting brings them back at full gain.
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    for (const auto& voice : Active())
        EXPECT_FLOAT_EQ(voice.gain, 1.f) << voice.clip;
    Frames(2, 0.1f);
    // At 0.6 s both are over. One-shots count towards isPlaying as well, so this covers the shot
    // and the clip.
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, FieldWritesReachPlayingSoundsByTheEndOfTheFrame) {
    AudioSource* source = MakeSource("music", ToneClip("sounds/long", 5.f));
    source->loop = true;
    Frames(1);
    source->Play();
    // A plain field write, unlike SetVolume, does not reach the playing voice by itself; the frame
    // that follows carries it over.
    source->volume = 0.25f;
    Frames(1);
    // at() throws if the voice is gone, where an index would read past the end.
    EXPECT_FLOAT_EQ(Active().at(0).gain, 0.25f);
    source->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(Active().at(0).gain, 0.f);
}

TEST_F(AudioSourceTest, OneShotsWhilePlayingMutedAreRecordedAsMuted) {
    AudioSource* sfx = MakeSource("sfx");
    sfx->SetMute(true);
    sfx->PlayOneShot(ToneClip("sounds/click", 0.1f));
    ASSERT_EQ(AudioSystem::Recorded().size(), 1u);
    // Muting does not keep a sound out of the record. The record keeps the volume it would have
    // had, 1, beside the muted flag, while the voice itself has gain 0.
    EXPECT_TRUE(AudioSystem::Recorded().front().muted);
    EXPECT_FLOAT_EQ(AudioSystem::Recorded().front().volume, 1.f);
    EXPECT_FLOAT_EQ(Active().at(0).gain, 0.f);
}

TEST_F(AudioSourceTest, PauseHoldsEverythingAndUnPauseGoesOn) {
    AudioSource* source = MakeSource("source", ToneClip("sounds/half", 0.5f));
    source->Play();
    source->PlayOneShot(ToneClip("sounds/shot", 0.5f));
    Frames(2, 0.1f);
    source->Pause();
    // A paused source does not count as playing, though its sounds are kept and not ended.
    EXPECT_FALSE(source->isPlaying());
    // A full second, twice the length of either sound: if paused time counted, both would be over
    // at UnPause.
    Frames(10, 0.1f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.2 s were played before the pause; 0.3 s are left.
    Frames(2, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    // Now 0.6 s have been played in all, the pause left out, so the clip and the one-shot have
    // both ended.
    Frames(2, 0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndStopEndsEverything) {
    AudioSource* source = MakeSource("source", ToneClip("sounds/half", 0.5f));
    source->Play();
    Frames(4, 0.1f);
    source->Play();
    // 0.8 s after the first Play but 0.4 s after the second, so the clip still runs only if it was
    // rewound.
    Frames(4, 0.1f);
    EXPECT_TRUE(source->isPlaying()) << "the second Play starts from the beginning";
    EXPECT_EQ(Active().size(), 1u) << "the first play of the clip is replaced, not overlapped";

    source->PlayOneShot(ToneClip("sounds/shot", 1.f));
    // The one-shot has its full second left, so the empty voice list shows that Stop ends
    // one-shots as well as the clip.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Active().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    GameObject* object = GameObject::Create("ambience");
    // The component is added to an inactive object so that the clip is in place before the source
    // is first enabled. MakeSource is not used, because it turns playOnAwake off.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = ToneClip("sounds/wind", 3.f);
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(AudioSystem::Recorded().size(), 1u);
    // Starting on awake counts as an ordinary Play of the clip, not as a one-shot.
    EXPECT_FALSE(AudioSystem::Recorded().front().oneShot);
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    AudioSource* source = MakeSource("source", ToneClip("sounds/long", 5.f));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Active().empty());

    // The Play before the source was disabled is still on record and would hide whether the next
    // two calls added anything.
    AudioSystem::ClearRecorded();
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    // Each refused call gives one warning of its own, with the object's name in brackets.
    EXPECT_EQ(log.Count("Can not play a disabled audio source (source)", spdlog::level::warn), 1);
    EXPECT_EQ(log.Count("Can not play a one-shot on a disabled audio source (source)", spdlog::level::warn),
              1);
}

TEST_F(AudioSourceTest, MissingClipsAreReportedAndPlayNothing) {
    AudioSource* source = MakeSource("source");
    // Play fails for the source's missing clip, PlayOneShot for its null argument; each is logged
    // in its own words.
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("Audio source source has no clip to play"));
    EXPECT_TRUE(log.Contains("PlayOneShot on source was called with no clip"));
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource* source = MakeSource("source", ToneClip("sounds/long", 5.f));
    source->Play();
    Destroy(&source->gameObject());
    // The voice is checked after a frame has run, by which time the object is gone and its 5 s
    // clip must be silent too.
    Frames(1);
    EXPECT_TRUE(Active().empty());
}

TEST_F(AudioSourceTest, OnlyOneStreamedClipPlaysAtATime) {
    AudioSource* first = MakeSource("music", ToneClip("sounds/tuneA", 30.f));
    AudioSource* second = MakeSource("other music", ToneClip("sounds/tuneB", 30.f));
    first->stream = second->stream = true;
    first->Play();
    second->Play();
    // The limit reaches across sources: starting the second streamed clip stops the first, with no
    // call on the first source.
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_TRUE(Active()[0].stream);
    // One-shots of a streaming source are ordinary effects.
    first->PlayOneShot(ToneClip("sounds/shot", 1.f));
    // Only the one-shot can make this true, since the streamed clip of this source was stopped
    // above. It takes no streaming place, so the second source plays on.
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioSourceTest, EngineResetForgetsWhatWasPlayed) {
    AudioSource* source = MakeSource("source", ToneClip("sounds/long", 5.f));
    // A looping clip does not end by itself, so only the reset can empty the voice list.
    source->loop = true;
    source->Play();
    Engine::Reset();
    EXPECT_TRUE(AudioSystem::Recorded().empty());
    EXPECT_TRUE(Active().empty());
}

TEST_F(AudioSourceTest, TheRecordKeepsOnlyTheLatestSounds) {
    AudioSource* sfx = MakeSource("sfx");
    // At 1 ms the clip is over within the frame that follows it, so the many plays do not pile up
    // as voices.
    const AudioClipPtr clip = ToneClip("sounds/click", 0.001f);
    for (std::size_t i = 0; i < SilentAudioBackend::MaxRecords + 10; ++i) {
        // The scale numbers the sounds, so a record tells which play it came from.
        sfx->PlayOneShot(clip, static_cast<float>(i));
        Frames(1);
    }
    EXPECT_EQ(AudioSystem::Recorded().size(), SilentAudioBackend::MaxRecords);
    // Ten more sounds than fit were played, so those numbered 0 to 9 were dropped and the oldest
    // one kept is number 10.
    EXPECT_FLOAT_EQ(AudioSystem::Recorded().front().volumeScale, 10.f);
}
