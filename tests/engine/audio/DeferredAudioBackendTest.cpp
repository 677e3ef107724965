/*
 * Tests a backend that accepts sounds before its device has opened and hands them over once it
 * has. The test plays the device: a promise stands for the opening, and the callback given to the
 * backend answers with a SilentAudioBackend whose voices can be inspected. Calls go to the
 * deferred backend, OpenDevice or Open brings in the real one, and the checks then compare both
 * sides.
 */
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/engine/audio/TestClips.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace {

using engine::DeferredAudioBackend;
using engine::SilentAudioBackend;
using engine::VoiceDesc;

/// A device that opens when the test says so; the "device" is a silent backend that keeps a record.
class DeferredAudioBackendTest : public ::testing::Test {
protected:
    // The callback must run after construction, because the members declared below the backend get
    // their initial values only then. It gives the silent backend away and keeps a plain pointer
    // for inspection.
    DeferredAudioBackendTest()
        : backend(device.get_future(), [this](const std::string& problem) {
              answered = problem;
              auto silent = std::make_unique<SilentAudioBackend>();
              real = silent.get();
              return silent;
          }) {}

    VoiceDesc Sound(const char* name, float seconds, bool stream = false) {
        VoiceDesc d;
        d.clip = audiotest::ToneClip(name, seconds);
        d.stream = stream;
        d.loop = stream;
        return d;
    }
    // Fulfilling the promise is not enough: the Update afterwards is what lets the backend notice
    // the answer. A promise takes one value, so call this at most once per test.
    void OpenDevice() {
        device.set_value("");
        backend.Update(0.f);
    }

    // Declared before the backend, whose initializer takes the future from it.
    std::promise<std::string> device;
    DeferredAudioBackend backend;
    SilentAudioBackend* real = nullptr;
    // Starts as a text the device never gives, so an empty answer can be told from no answer.
    std::string answered = "unset";
};

TEST_F(DeferredAudioBackendTest, SoundsStartedWhileTheDeviceOpensPlayOnceItHas) {
    // Three sounds while the device is still opening: one is stopped, one paused, one made quieter.
    const auto music = backend.Start(Sound("music", 10.f, true));
    const auto click = backend.Start(Sound("click", 1.f));
    const auto gone = backend.Start(Sound("gone", 1.f));
    const auto hit = backend.Start(Sound("hit", 1.f));
    backend.Stop(gone);
    backend.SetPaused(click, true);
    backend.SetGain(hit, 0.25f);
    EXPECT_TRUE(backend.IsPlaying(music));
    EXPECT_FALSE(backend.IsPlaying(gone));
    // A frame before the device answers changes nothing.
    backend.Update(0.1f);
    EXPECT_EQ(backend.opened(), nullptr);

    OpenDevice();
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(answered, "");
    const auto voices = real->ActiveVoices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, "music");
    EXPECT_EQ(voices[1].clip, "click");
    EXPECT_TRUE(voices[1].paused);
    EXPECT_EQ(voices[2].clip, "hit");
    EXPECT_FLOAT_EQ(voices[2].gain, 0.25f);

    // The early ids still name their voices.
    backend.SetPaused(click, false);
    backend.Stop(music);
    EXPECT_FALSE(backend.IsPlaying(music));
    EXPECT_TRUE(backend.IsPlaying(click));
    // With the music stopped, click has moved up to index 0, ahead of hit.
    EXPECT_FALSE(real->ActiveVoices()[0].paused);
    // New sounds go straight through.
    const auto late = backend.Start(Sound("late", 1.f));
    EXPECT_TRUE(real->IsPlaying(late));
}

TEST_F(DeferredAudioBackendTest, OnlyTheLastMusicWaitingPlays) {
    backend.Start(Sound("first music", 10.f, true));
    const auto second = backend.Start(Sound("second music", 10.f, true));
    OpenDevice();
    const auto voices = real->ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "second music");
    EXPECT_TRUE(backend.IsPlaying(second));
}

TEST_F(DeferredAudioBackendTest, OpenWaitsForTheDeviceAndStopAllBeforeDropsEverything) {
    backend.Start(Sound("click", 1.f));
    backend.StopAll();
    EXPECT_EQ(backend.Start(VoiceDesc{}), 0u) << "no clip, no voice";
    // The answer comes from another thread because Open blocks this one. Whichever side gets there
    // first, the future keeps the value.
    auto opener = std::async(std::launch::async, [this] { device.set_value("no card"); });
    backend.Open();
    opener.get();
    // Even with a problem reported, the callback supplies a backend, and calls such as name()
    // reach it.
    EXPECT_EQ(answered, "no card");
    EXPECT_TRUE(real->ActiveVoices().empty());
    EXPECT_STREQ(backend.name(), "silent");
}

} // namespace
