/*
 * Plays sounds, puts a full-screen advertisement over them, closes it and compares the list of
 * voices at each stage. The fixture configures advertisements that always load and stay up until
 * CloseShown, with the SDK worker in lockstep so that counting frames is enough. One test covers
 * voices the advertisement must hold and let go, the other a source the game had paused itself.
 */
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"
#include "tests/engine/audio/TestClips.h"
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

#include <string>

using engine::sdk::AdConfig;
using engine::sdk::AdMediation;

namespace {

class AdSoundPauseTest : public testsupport::EngineTest {
protected:
    // The base fixture is set up first, and the worker is in lockstep before Configure, so loads
    // move on with the frames the tests run.
    void SetUp() override {
        EngineTest::SetUp();
        engine::sdk::SdkFrame::Install();
        engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::Lockstep);
        std::string error;
        AdMediation::Configure(*AdConfig::Parse("always", error), 1u, true);
    }
    /// Every voice playing now, as "clip paused|playing".
    static std::vector<std::string> Voices() {
        std::vector<std::string> out;
        for (const auto& v : engine::AudioSystem::Silent()->ActiveVoices())
            out.push_back(v.clip + (v.paused ? " paused" : " playing"));
        return out;
    }
};

} // namespace

TEST_F(AdSoundPauseTest, MusicAndEffectsHoldStillWhileAFullScreenAdIsShown) {
    engine::GameObject* object = engine::GameObject::Create("Sound");
    auto* music = object->AddComponent<engine::AudioSource>();
    // Thirty seconds and looping, so the music cannot end by itself and only a pause can change
    // its entry.
    music->clip = audiotest::ToneClip("music", 30.f);
    music->loop = true;
    music->Play();
    auto* sfx = object->AddComponent<engine::AudioSource>();
    sfx->PlayOneShot(audiotest::ToneClip("effect", 1.f));
    AdMediation::LoadRewardedAd("r");
    Frames(2);
    ASSERT_TRUE(AdMediation::IsRewardedAdReady("r"));
    // The video covers the game: what plays stops where it is, and what starts meanwhile waits.
    AdMediation::ShowRewardedAd("r");
    Frames(1);
    // Started while the advertisement is up, so it must join the list already paused instead of
    // being heard or dropped.
    sfx->PlayOneShot(audiotest::ToneClip("click", 0.2f));
    // The 50 frames near the end are enough to finish the click, so these 120 would have finished
    // it too had its voice been running.
    Frames(120);
    EXPECT_TRUE(engine::AudioSystem::isPaused());
    EXPECT_EQ(Voices(), (std::vector<std::string>{"music paused", "effect paused", "click paused"}));
    // Closed: everything goes on from where it was; the one-second effect has most of it left.
    AdMediation::CloseShown();
    Frames(2);
    EXPECT_FALSE(engine::AudioSystem::isPaused());
    EXPECT_EQ(Voices(), (std::vector<std::string>{"music playing", "effect playing", "click playing"}));
    // Long enough to use up the click's 0.2 s but not the one-second effect, which shows that the
    // effect resumed where it stopped and did not start over or skip ahead.
    Frames(50);
    EXPECT_EQ(Voices(), (std::vector<std::string>{"music playing", "effect playing"}));
}

TEST_F(AdSoundPauseTest, ASourcePausedByTheGameStaysPausedAfterTheAd) {
    engine::GameObject* object = engine::GameObject::Create("Sound");
    auto* music = object->AddComponent<engine::AudioSource>();
    music->clip = audiotest::ToneClip("music", 30.f);
    music->Play();
    // Paused by the game before the advertisement exists; closing the advertisement must not turn
    // this into playing.
    music->Pause();
    AdMediation::LoadInterstitial("i");
    Frames(2);
    AdMediation::ShowInterstitial("i");
    Frames(2);
    AdMediation::CloseShown();
    Frames(2);
    EXPECT_EQ(Voices(), (std::vector<std::string>{"music paused"}));
}
